// SPDX-License-Identifier: GPL-3.0-or-later
// A model text read from its file, as qve-import and the window's "開く" read
// it: a file that cannot be had is refused as a file (not opened, too large, or
// a read that failed after the open), and a readable one is imported.
#include "TestSupport.h"
#include "io/Messages.h"
#include "io/ModelTextFile.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <variant>

using namespace qve;
using namespace qvetest;

class TestModelTextFile : public QObject {
    Q_OBJECT
  private slots:
    void importsAReadableFile();
    void refusedBeforeAnyRead_data();
    void refusedBeforeAnyRead();
    void readFailingAfterTheOpen();
};

void TestModelTextFile::importsAReadableFile() {
    ImportResult result = ReadModelTextFile(Fixture("example.txt").toStdString());
    QVERIFY(std::holds_alternative<ImportedModel>(result));
    QCOMPARE(
        QByteArray::fromStdString(ProjectText(*std::get<ImportedModel>(result).map, kFileVersion)),
        Bytes(Fixture("example.qve")));
}

void TestModelTextFile::refusedBeforeAnyRead_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QString(std::strerror(ENOENT));
    QTest::newRow("larger than any model text")
        << QByteArray(int(kMaxModelText) + 1, 'x') << QString(std::strerror(EFBIG));
}

// Refused at the open: the line names no line of the file.
void TestModelTextFile::refusedBeforeAnyRead() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::string path = dir.filePath("model.txt").toStdString();
    if (!bytes.isEmpty()) {
        Write(path, bytes);
    }
    ImportResult result = ReadModelTextFile(path);
    const auto* error = std::get_if<ImportError>(&result);
    QVERIFY(error);
    QCOMPARE(int(error->problem), int(ImportProblem::CannotOpen));
    QCOMPARE(QString::fromStdString(ImportErrorText(path, *error)),
             QString::fromStdString("ファイル「" + path + "」を読み込めませんでした: ") +
                 "ファイルを開けません(" + reason + ")");
}

// A file that opens and then cannot be read is not reported as one that could
// not be opened: reading this process's own memory at its start fails (EIO).
// The same words as the project reader's for the same file.
void TestModelTextFile::readFailingAfterTheOpen() {
    const std::string path = "/proc/self/mem";
    ReadOnlyFile probe;
    if (!probe.Open(path).ok()) {
        QSKIP("/proc/self/mem cannot be opened here");
    }
    ImportResult result = ReadModelTextFile(path);
    const auto* error = std::get_if<ImportError>(&result);
    QVERIFY(error);
    QCOMPARE(int(error->problem), int(ImportProblem::ReadFailed));
    QCOMPARE(error->line, 1);
    QVERIFY(!error->file.reason.empty());
    ReadResult project = ReadProjectFile(path, kFileVersion);
    const auto* projectError = std::get_if<ReadError>(&project);
    QVERIFY(projectError);
    QCOMPARE(ImportErrorText(path, *error), ReadErrorText(path, *projectError));
    QCOMPARE(ImportErrorText(path, *error),
             "ファイル「/proc/self/mem」を読み込めませんでした: 1行目: ファイルを読み込めません(" +
                 error->file.reason + ")");
}

QTEST_APPLESS_MAIN(TestModelTextFile)
#include "test_modeltextfile.moc"
