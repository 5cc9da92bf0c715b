// SPDX-License-Identifier: GPL-3.0-or-later
// What only qve-export answers: the warning above 512 chips and damaged project
// files refused in one line. test_fileboundary runs what both converters share.
#include "CliRun.h"
#include "Refusals.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvetest;

namespace {

// Start returns exitCode -1 when the command crashes or runs past 120 seconds, so a hang or a
// signal fails the exit-code check instead of blocking the test.
Run Export(const QStringList& args) {
    return Start(QVE_EXPORT, args);
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
  private slots:
    void warnsAbove512Chips();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
};

void TestExport::warnsAbove512Chips() {
    QTemporaryDir dir;
    const QString target = dir.filePath("many.txt");
    const Run run = Export({Fixture("many_chips.qve"), target});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(
                 "チップ数が512を越えています。モデルが正常に読みこまれない可能性があります。"),
             run.err.constData());
    // Exactly one newline means the warning is the whole of standard error, and the conversion
    // still finishes with output equal to the fixture.
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QCOMPARE(Bytes(target), Bytes(Fixture("many_chips.txt")));
}

void TestExport::refusesDamagedFiles_data() {
    qvetest::AddRefusalRows();
}

void TestExport::refusesDamagedFiles() {
    QFETCH(int, refusal);
    QTemporaryDir input;
    const qvetest::RefusedFile refused = qvetest::WriteRefusedFile(input.path(), refusal);
    const QString& project = refused.path;
    QTemporaryDir dir;
    const QString created = dir.filePath("new.txt");
    const QString kept = dir.filePath("kept.txt");
    QFile::copy(Fixture("example.txt"), kept);
    // Each damaged file runs once against a name that does not exist and once against a file
    // holding example.txt's bytes.
    for (const QString& target : {created, kept}) {
        const Run run = Export({project, target});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY2(run.err.contains(project.toUtf8()), run.err.constData());
        QVERIFY2(run.err.contains(refused.problem), run.err.constData());
        // Only a positive line number is looked for in the message.
        if (refused.line > 0) {
            QVERIFY2(run.err.contains(QByteArray::number(refused.line)), run.err.constData());
        }
    }
    QVERIFY(!QFile::exists(created));
    QCOMPARE(Bytes(kept), Bytes(Fixture("example.txt")));
    // Hidden entries are listed too, so a leftover dot-named temporary file from either refused
    // run would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});
}

QTEST_APPLESS_MAIN(TestExport)
#include "test_export.moc"
