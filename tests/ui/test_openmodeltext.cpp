// SPDX-License-Identifier: GPL-3.0-or-later
// "開く" in the real window with a model text: it comes in as an import, and a
// file that neither reader accepts gets the message of the one it resembles.
#include "FormDriver.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestOpenModelText : public QObject {
    Q_OBJECT
  private slots:
    // A model text opened with "開く" comes back as qve-import would bring it,
    // its warnings in one message, with unsaved changes; "保存" proposes the
    // text's name with ".qve", beside it, never the text itself.
    void modelTextOpensAsAnImport() {
        QTemporaryDir dir;
        const std::string text = dir.filePath(QStringLiteral("model.txt")).toStdString();
        QFile source(Fixture("example.txt"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // Two variables that no chip uses: two warnings.
        bytes.replace("Val{\r\n", "Val{\r\nunused(default=1,min=0,max=2,step=0)\r\n"
                                  "spare(default=1,min=0,max=2,step=0)\r\n");
        Write(text, bytes);
        FormDriver project;
        project.dialogs->fileAnswers.push_back(Fixture("example.qve").toStdString());
        project.Menu(QStringLiteral("orgopen"));

        FormDriver d;
        d.dialogs->fileAnswers.push_back(text);
        d.Menu(QStringLiteral("orgopen"));
        QVERIFY(d.editor().Map() == project.editor().Map());
        QCOMPARE(d.dialogs->messages.size(), size_t(1));
        const std::string& warnings = d.dialogs->messages[0];
        QVERIFY2(warnings.find("unused") != std::string::npos &&
                     warnings.find("spare") != std::string::npos &&
                     warnings.find('\n') != std::string::npos,
                 warnings.c_str());
        QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
        const std::string proposed = dir.filePath(QStringLiteral("model.qve")).toStdString();
        d.dialogs->fileAnswers.push_back(proposed);
        d.Menu(QStringLiteral("orgsave"));
        QCOMPARE(d.dialogs->proposedNames.back(), proposed);
        QCOMPARE(d.dialogs->ownFiles.back(), std::string()); // the text is no own file
        QCOMPARE(Bytes(text), bytes);
        QCOMPARE(d.form->windowTitle(), "model.qve - " + kEditor);
    }

    void neitherReaderAcceptsTheFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("first line a number")
            << QByteArray(" .16 \r\n") << "ファイルのバージョンが違います";
        QTest::newRow("first line text")
            << QByteArray("Val{\r\nx\r\n") << "を読み込めませんでした: 2行目: ";
    }
    // A file that neither reader accepts gets the message of the reader whose
    // first line it resembles, and the model stays.
    void neitherReaderAcceptsTheFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("f")).toStdString();
        Write(path, bytes);
        FormDriver d;
        d.dialogs->fileAnswers.push_back(path);
        d.Menu(QStringLiteral("orgopen"));
        QCOMPARE(d.dialogs->messages.size(), size_t(1));
        QVERIFY2(QString::fromStdString(d.dialogs->messages[0]).contains(message),
                 d.dialogs->messages[0].c_str());
        QCOMPARE(d.form->windowTitle(), kEditor);
    }
};

QTEST_MAIN(TestOpenModelText)
#include "test_openmodeltext.moc"
