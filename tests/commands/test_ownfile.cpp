// SPDX-License-Identifier: GPL-3.0-or-later
// The Save As dialogs' rule for an existing file: the user's own file is
// replaced without a question, by any of its names; any other file asks.
#include "TestSupport.h"
#include "commands/Dialogs.h"

#include <QtTest>

#include <unistd.h>

using namespace qve;
using namespace qvetest;

class TestOwnFile : public QObject {
    Q_OBJECT
  private slots:
    // In a folder holding own.qve (with a symbolic link and a hard link to it)
    // and other.qve: the file the user chose, the own file the dialog was told
    // (empty for none), whether own.qve was removed and made again meanwhile,
    // and whether the dialog asks.
    void asksBeforeReplacing_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("remade");
        QTest::addColumn<bool>("asks");
        QTest::newRow("the own file") << "own.qve"
                                      << "own.qve" << false << false;
        QTest::newRow("through a symbolic link") << "link.qve"
                                                 << "own.qve" << false << false;
        QTest::newRow("through a hard link") << "hard.qve"
                                             << "own.qve" << false << false;
        QTest::newRow("through another path") << "sub/../own.qve"
                                              << "own.qve" << false << false;
        QTest::newRow("the own file told by its link") << "own.qve"
                                                       << "link.qve" << false << false;
        QTest::newRow("another file") << "other.qve"
                                      << "own.qve" << false << true;
        QTest::newRow("no own file") << "own.qve"
                                     << "" << false << true;
        QTest::newRow("a new name") << "new.qve"
                                    << "own.qve" << false << false;
        QTest::newRow("a new name, no own file") << "new.qve"
                                                 << "" << false << false;
        QTest::newRow("removed and made again") << "own.qve"
                                                << "own.qve" << true << false;
        QTest::newRow("symbolic link, made again") << "link.qve"
                                                   << "own.qve" << true << false;
        // The hard link still holds the file that was removed: no longer the
        // user's own.
        QTest::newRow("hard link, made again") << "hard.qve"
                                               << "own.qve" << true << true;
        QTest::newRow("the own file gone") << "other.qve"
                                           << "missing.qve" << false << true;
    }
    void asksBeforeReplacing() {
        QFETCH(QString, chosen);
        QFETCH(QString, own);
        QFETCH(bool, remade);
        QFETCH(bool, asks);
        QTemporaryDir dir;
        const auto path = [&dir](const QString& name) {
            return name.isEmpty() ? std::string() : dir.filePath(name).toStdString();
        };
        Write(path("own.qve"), "own");
        Write(path("other.qve"), "other");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(::symlink("own.qve", path("link.qve").c_str()), 0);
        QCOMPARE(::link(path("own.qve").c_str(), path("hard.qve").c_str()), 0);
        if (remade) {
            QVERIFY(QFile::remove(dir.filePath(QStringLiteral("own.qve"))));
            Write(path("own.qve"), "made again");
        }
        QCOMPARE(AsksBeforeReplacing(path(own), path(chosen)), asks);
    }
};

QTEST_APPLESS_MAIN(TestOwnFile)
#include "test_ownfile.moc"
