// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the real window open as with "開く": the first of them, with
// the question before unsaved changes go, and the others named as not opened.
#include "FormDriver.h"
#include "TestSupport.h"
#include "ui/Texts.h"

#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

void Drop(FormDriver& d, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.form.get(), &drop);
}

} // namespace

class TestDrop : public QObject {
    Q_OBJECT
  private slots:
    void droppedFilesOpen() {
        QTemporaryDir dir;
        const std::string text = dir.filePath(QStringLiteral("car.txt")).toStdString();
        QVERIFY(QFile::copy(Fixture("example.txt"), QString::fromStdString(text)));
        FormDriver d;
        Drop(d, {Fixture("example.qve").toStdString()});
        QCOMPARE(d.Chip(481).ChipType, kTypeChip);
        QCOMPARE(d.form->windowTitle(), "example.qve - " + kEditor);
        QVERIFY(d.dialogs->messages.empty());
        // Two files: the first opens, the other is named as not opened.
        d.Palette(kTypeJet);
        d.Cell(72); // unsaved: the drop asks first
        d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
        Drop(d, {text, Fixture("accepted.qve").toStdString()});
        QCOMPARE(d.dialogs->saveQuestions, 1);
        QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor); // the model text, imported
        QCOMPARE(d.dialogs->messages.size(), size_t(1));
        QVERIFY2(d.dialogs->messages[0].find("「" + Fixture("accepted.qve").toStdString() + "」") !=
                     std::string::npos,
                 d.dialogs->messages[0].c_str());
    }

    // A dropped name may hold a line break: the message stays one line and
    // shows it escaped, as every file text does.
    void notOpenedNamesAreEscaped() {
        const std::string shown = texts::NotOpenedText({"a.qve", "my\nfile\x01.qve"});
        QVERIFY2(shown.find("my\\nfile\\x01.qve") != std::string::npos, shown.c_str());
        QVERIFY2(shown.find_first_of("\n\x01") == std::string::npos, shown.c_str());
    }
};

QTEST_MAIN(TestDrop)
#include "test_drop.moc"
