// SPDX-License-Identifier: GPL-3.0-or-later
// qve-export as a user runs it: a model text to a file or to standard output,
// the warning above 512 chips, damaged project files refused in one line, the
// command line's options and usage errors, and a write that fails.
#include "CliRun.h"
#include "Refusals.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvetest;

namespace {

Run Export(const QStringList& args) {
    return Start(QVE_EXPORT, args);
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
  private slots:
    void convertsToFileOrStdout_data();
    void convertsToFileOrStdout();
    void warnsAbove512Chips();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void commandLine_data();
    void commandLine();
    void writeFailure();
};

void TestExport::convertsToFileOrStdout_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("output"); // "file", "-" or "" (omitted)
    for (const char* output : {"file", "-", ""}) {
        QTest::addRow("example to %s", output) << "example.qve"
                                               << "example.txt" << output;
    }
    QTest::newRow("new editor") << "new_editor.qve"
                                << "new_editor.txt"
                                << "file";
    QTest::newRow("accepted oddities") << "accepted.qve"
                                       << "accepted.txt"
                                       << "file";
}

void TestExport::convertsToFileOrStdout() {
    QFETCH(QString, project);
    QFETCH(QString, model);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString target = dir.filePath("out.txt");
    QStringList args{Fixture(project.toUtf8().constData())};
    if (output == "file") {
        QFile::copy(Fixture("new_editor.qve"), target); // an old file to replace
        args << target;
    } else if (output == "-") {
        args << "-";
    }
    const Run run = Export(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = Bytes(Fixture(model.toUtf8().constData()));
    QVERIFY(!expected.isEmpty());
    if (output == "file") {
        QCOMPARE(Bytes(target), expected);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
    } else {
        QCOMPARE(run.out, expected);
    }
}

void TestExport::warnsAbove512Chips() {
    QTemporaryDir dir;
    const QString target = dir.filePath("many.txt");
    const Run run = Export({Fixture("many_chips.qve"), target});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains(
                 "チップ数が512を越えています。モデルが正常に読みこまれない可能性があります。"),
             run.err.constData());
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
    for (const QString& target : {created, kept}) {
        const Run run = Export({project, target});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY2(run.err.contains(project.toUtf8()), run.err.constData());
        QVERIFY2(run.err.contains(refused.problem), run.err.constData());
        if (refused.line > 0) {
            QVERIFY2(run.err.contains(QByteArray::number(refused.line)), run.err.constData());
        }
    }
    QVERIFY(!QFile::exists(created));
    QCOMPARE(Bytes(kept), Bytes(Fixture("example.txt")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});
}

void TestExport::commandLine_data() {
    AddCommandLineRows("qve-export", "PROJECT.qve [MODEL.txt]", "example.qve");
}

void TestExport::commandLine() {
    CheckCommandLine(QVE_EXPORT, "example.qve");
}

void TestExport::writeFailure() {
    QTemporaryDir dir;
    const Run run = Export({Fixture("example.qve"), dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(dir.path().toUtf8()), run.err.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{});
}

QTEST_APPLESS_MAIN(TestExport)
#include "test_export.moc"
