// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy without a window: where it lives and with what access,
// what it holds, the lock that tells a living editor's copy from a left one,
// which left copy is offered, and what happens when it cannot be written or
// read.
#include "TestMaps.h"
#include "TestSupport.h"
#include "commands/Recovery.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

using namespace qve;
using namespace qvetest;

namespace {

struct Reports {
    std::vector<std::string> lines;
    RecoveryCopy::Report Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

std::unique_ptr<ChipMap> MapWithChip(int16_t cell) {
    auto map = std::make_unique<ChipMap>();
    NewEditorMap(*map);
    Hang(*map, kCoreCell, cell, kDirEast);
    return map;
}

int Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
  private slots:
    void folderFollowsTheStateHome_data();
    void folderFollowsTheStateHome();
    void copyHoldsTheModelPrivately();
    void discardRemovesTheCopy();
    void livingEditorsCopyIsNeverOffered();
    void adoptedCopyGoesWithADiscard();
    void newestLeftCopyIsOfferedFirst();
    void unreadableCopyIsNamedAndLeft();
    void failedWriteIsReportedOnceAndRetried();
};

void TestRecovery::folderFollowsTheStateHome_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("folder");
    QTest::newRow("state home") << QByteArray("/s") << QByteArray("/h") << "/s/qve/recovery";
    QTest::newRow("unset") << QByteArray() << QByteArray("/h") << "/h/.local/state/qve/recovery";
    // A relative state home is no state home.
    QTest::newRow("relative") << QByteArray("s") << QByteArray("/h")
                              << "/h/.local/state/qve/recovery";
}

void TestRecovery::folderFollowsTheStateHome() {
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, home);
    QFETCH(QString, folder);
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    if (state.isNull()) {
        qunsetenv("XDG_STATE_HOME");
    } else {
        qputenv("XDG_STATE_HOME", state);
    }
    qputenv("HOME", home);
    const std::string got = RecoveryFolder();
    qputenv("XDG_STATE_HOME", savedState);
    qputenv("HOME", savedHome);
    QCOMPARE(QString::fromStdString(got), folder);
}

// The folders on the way are made for the user alone; the copy is the project
// file "保存" would write, readable by the user alone, with the project file's
// name beside it.
void TestRecovery::copyHoldsTheModelPrivately() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("state/qve/recovery").toStdString();
    Reports reports;
    auto recovery = std::make_unique<RecoveryCopy>(folder, kFileVersion, reports.Sink());
    auto map = MapWithChip(481);
    recovery->Keep(*map, 481, "/home/u/car.qve");
    recovery->Flush();
    const std::string copy = recovery->CopyPath();
    QCOMPARE(Bytes(copy), QByteArray::fromStdString(ProjectText(*map, kFileVersion)));
    QCOMPARE(Mode(folder), 0700);
    QCOMPARE(Mode(dir.filePath("state/qve").toStdString()), 0700);
    QCOMPARE(Mode(copy), 0600);
    QVERIFY(reports.lines.empty());

    // Left behind, it comes back as it was kept.
    RecoveryCopy other(folder, kFileVersion, reports.Sink());
    QVERIFY(!other.TakeNewestLeft()); // its editor still runs
    const std::string id = copy.substr(folder.size() + 1, copy.size() - folder.size() - 5);
    recovery.reset(); // the editor ends, neither saved nor discarded: the copy stays
    std::optional<LeftCopy> left = other.TakeNewestLeft();
    QVERIFY(left);
    QCOMPARE(left->id, id);
    QCOMPARE(left->projectPath, std::string("/home/u/car.qve"));
    QCOMPARE(left->current, int16_t{481});
    auto expected = std::make_unique<ChipMap>(*map);
    WithoutMarkers(*expected);
    QVERIFY(*left->map == *expected);
    other.Remove(*left);
    QCOMPARE(Entries(QString::fromStdString(folder)), QStringList());
}

void TestRecovery::discardRemovesTheCopy() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    {
        RecoveryCopy recovery(folder, kFileVersion, reports.Sink());
        recovery.Keep(*MapWithChip(481), 481, "");
        recovery.Discard(); // before the write: nothing stays
        recovery.Flush();
        recovery.Keep(*MapWithChip(481), 481, "");
        recovery.Flush();
        QCOMPARE(Entries(QString::fromStdString(folder)).size(), 3); // .qve, .info, .lock
        recovery.Discard();
        recovery.Flush();
        QCOMPARE(Entries(QString::fromStdString(folder)).size(), 1); // the lock while it runs
    }
    QCOMPARE(Entries(QString::fromStdString(folder)), QStringList());
}

// The lock a living editor holds keeps its copy from every other editor, even
// one started meanwhile; once the editor has ended, the copy is offered to one
// editor only.
void TestRecovery::livingEditorsCopyIsNeverOffered() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    auto living = std::make_unique<RecoveryCopy>(folder, kFileVersion, reports.Sink());
    living->Keep(*MapWithChip(481), 481, "");
    living->Flush();
    RecoveryCopy second(folder, kFileVersion, reports.Sink());
    QVERIFY(!second.TakeNewestLeft());
    living.reset();
    RecoveryCopy third(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> taken = second.TakeNewestLeft();
    QVERIFY(taken);
    QVERIFY(!third.TakeNewestLeft()); // second holds it now
    second.Adopt(*taken);
    QVERIFY(!third.TakeNewestLeft());
    // The adopted copy is replaced by the next change.
    auto changed = MapWithChip(449);
    second.Keep(*changed, 449, "");
    second.Flush();
    QCOMPARE(Bytes(folder + "/" + taken->id + ".qve"),
             QByteArray::fromStdString(ProjectText(*changed, kFileVersion)));
}

// A copy taken back and then saved (or discarded) before this editor wrote a
// copy of its own is gone, not offered again at the next start.
void TestRecovery::adoptedCopyGoesWithADiscard() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    {
        RecoveryCopy ended(folder, kFileVersion, reports.Sink());
        ended.Keep(*MapWithChip(481), 481, "");
        ended.Flush();
    }
    RecoveryCopy restored(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> taken = restored.TakeNewestLeft();
    QVERIFY(taken);
    restored.Adopt(*taken);
    restored.Discard();
    restored.Flush();
    QVERIFY(!QFile::exists(QString::fromStdString(folder + "/" + taken->id + ".qve")));
    RecoveryCopy next(folder, kFileVersion, reports.Sink());
    QVERIFY(!next.TakeNewestLeft());
}

void TestRecovery::newestLeftCopyIsOfferedFirst() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    std::vector<std::string> copies;
    for (int16_t cell : {481, 479}) {
        RecoveryCopy ended(folder, kFileVersion, reports.Sink());
        ended.Keep(*MapWithChip(cell), cell, "");
        ended.Flush();
        copies.push_back(ended.CopyPath());
    }
    // The first one is the older by a minute.
    const struct timespec older[2] = {{1000, 0}, {1000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, copies[0].c_str(), older, 0), 0);
    RecoveryCopy start(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> first = start.TakeNewestLeft();
    QVERIFY(first);
    QCOMPARE(first->current, int16_t{479});
    start.Remove(*first);
    // The other waits for a later start.
    RecoveryCopy later(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> second = later.TakeNewestLeft();
    QVERIFY(second);
    QCOMPARE(second->current, int16_t{481});
    QVERIFY(reports.lines.empty());
}

void TestRecovery::unreadableCopyIsNamedAndLeft() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    Write(folder + "/123-AB.qve", "Val{\r\n");
    Reports reports;
    RecoveryCopy start(folder, kFileVersion, reports.Sink());
    QVERIFY(!start.TakeNewestLeft());
    QCOMPARE(reports.lines.size(), size_t(1));
    QVERIFY2(reports.lines[0].find(folder + "/123-AB.qve") != std::string::npos,
             reports.lines[0].c_str());
    QVERIFY(QFile::exists(dir.filePath("123-AB.qve")));
}

// A copy that cannot be written never stops the editing: it is named once on
// the report, and the next change tries again.
void TestRecovery::failedWriteIsReportedOnceAndRetried() {
    QTemporaryDir dir;
    const std::string blocker = dir.filePath("file").toStdString();
    Write(blocker, "x");
    const std::string folder = blocker + "/recovery"; // under a plain file
    Reports reports;
    RecoveryCopy recovery(folder, kFileVersion, reports.Sink());
    recovery.Keep(*MapWithChip(481), 481, "");
    recovery.Flush();
    recovery.Keep(*MapWithChip(479), 479, "");
    recovery.Flush();
    QCOMPARE(reports.lines.size(), size_t(1));
    QVERIFY2(reports.lines[0].find("Not a directory") != std::string::npos,
             reports.lines[0].c_str());
    // The folder can be made again: the next change is written.
    QVERIFY(QFile::remove(QString::fromStdString(blocker)));
    recovery.Keep(*MapWithChip(449), 449, "");
    recovery.Flush();
    QVERIFY(!recovery.CopyPath().empty());
    QVERIFY(QFile::exists(QString::fromStdString(recovery.CopyPath())));
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "test_recovery.moc"
