// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy without a window: when a copy is due, where it lives and
// with what access, what it holds, the lock that tells a living editor's copy
// from a left one, which left copy is offered, that a copy goes with the
// changes it holds, what is tidied away at start, what happens when it cannot
// be written or read, and that nothing another user placed in or around the
// folder is ever followed, read or offered.
#include "TestMaps.h"
#include "TestSupport.h"
#include "commands/Recovery.h"
#include "io/PrivateFolder.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace qve;
using namespace qvetest;
using namespace std::chrono_literals;

namespace {

// What the copy reported; the writer reports from its own thread.
struct Reports {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> notWritten;
    RecoveryReports Sink() {
        return {[this](const std::string& line) {
                    std::lock_guard lock(mutex);
                    lines.push_back(line);
                },
                [this](const std::string& text) {
                    std::lock_guard lock(mutex);
                    notWritten.push_back(text);
                }};
    }
    bool Named(const std::string& what) {
        std::lock_guard lock(mutex);
        for (const std::string& line : lines) {
            if (line.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// A controlled clock: the copy's times are whatever the test says.
const RecoveryClock::time_point kStart = RecoveryClock::time_point{} + 1000s;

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

// An editor that kept a copy of a model with a chip at cell and ended without
// saving or discarding it; the copy's path.
std::string LeaveCopy(const std::string& folder, int16_t cell, const std::string& project = {}) {
    Reports reports;
    RecoveryCopy ended(folder, kFileVersion, reports.Sink());
    ended.HandOver(*MapWithChip(cell), cell, project, kStart);
    ended.Flush();
    return ended.CopyPath();
}

QStringList Names(const std::string& folder) {
    return Entries(QString::fromStdString(folder));
}

// A folder named name in dir, owned by user, for what the user makes there;
// dir lets every user through.
std::string OwnedFolder(const QTemporaryDir& dir, uid_t user, const char* name) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    if (::chmod(dir.path().toLocal8Bit().constData(), 0711) != 0 ||
        ::mkdir(path.c_str(), 0755) != 0 || ::chown(path.c_str(), user, user) != 0) {
        return {};
    }
    return path;
}

// In a child process that has become user (root stays root): body's result,
// 0 for all checks passed, another number below 100 naming the failed check.
#define CHECK_OR(condition, code)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            return code;                                                                           \
        }                                                                                          \
    } while (false)

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
  private slots:
    void copyIsDueAfterTheLastChange_data();
    void copyIsDueAfterTheLastChange();
    void folderFollowsTheStateHome_data();
    void folderFollowsTheStateHome();
    void copyHoldsTheModelPrivately();
    void copyGoesWithItsChanges_data();
    void copyGoesWithItsChanges();
    void livingEditorsCopyIsNeverOffered();
    void lockBeingMadeIsNoLitter_data();
    void lockBeingMadeIsNoLitter();
    void adoptedCopyGoesWithADiscard();
    void newestLeftCopyIsOfferedFirst();
    void newestOfManyIsOfferedWithFewDescriptors();
    void projectNameWithNulIsNoName();
    void largeCopyIsOfferedAgain();
    void litterIsRemovedAtStart();
    void failedWriteIsReportedOnceAndRetried();
    void plantedCopyInAnOpenFolderIsNotOffered_data();
    void plantedCopyInAnOpenFolderIsNotOffered();
    void linksInTheFolderAreNeverFollowed_data();
    void linksInTheFolderAreNeverFollowed();
    void foreignFolderIsRefused_data();
    void foreignFolderIsRefused();
};

// Times in seconds after kStart; lastHandOver -1 for none yet.
void TestRecovery::copyIsDueAfterTheLastChange_data() {
    QTest::addColumn<double>("firstChange");
    QTest::addColumn<double>("lastChange");
    QTest::addColumn<double>("lastHandOver");
    QTest::addColumn<double>("now");
    QTest::addColumn<int>("dueInMs");
    QTest::newRow("a change, just made") << 0.0 << 0.0 << -1.0 << 0.0 << 2000;
    QTest::newRow("rested two seconds") << 0.0 << 0.0 << -1.0 << 2.0 << 0;
    QTest::newRow("long past due") << 0.0 << 0.0 << -1.0 << 60.0 << 0;
    QTest::newRow("each change puts it off") << 0.0 << 1.5 << -1.0 << 2.0 << 1500;
    QTest::newRow("but no later than five seconds") << 0.0 << 4.5 << -1.0 << 4.5 << 500;
    QTest::newRow("never within two seconds of a copy") << 10.0 << 10.0 << 11.0 << 12.0 << 1000;
    QTest::newRow("rounded up to the millisecond") << 0.0 << 0.0 << -1.0 << 1.9995 << 1;
}

void TestRecovery::copyIsDueAfterTheLastChange() {
    QFETCH(double, firstChange);
    QFETCH(double, lastChange);
    QFETCH(double, lastHandOver);
    QFETCH(double, now);
    QFETCH(int, dueInMs);
    const auto at = [](double seconds) {
        return kStart + std::chrono::duration_cast<RecoveryClock::duration>(
                            std::chrono::duration<double>(seconds));
    };
    ChangeTimes times;
    times.firstChange = at(firstChange);
    times.lastChange = at(lastChange);
    if (lastHandOver >= 0) {
        times.lastHandOver = at(lastHandOver);
    }
    QCOMPARE(CopyDueIn(times, at(now)).count(), dueInMs);

    // The same through an editor's copy: its changes and hand-overs note the
    // times, and a change after a hand-over starts a new round.
    QTemporaryDir dir;
    Reports reports;
    RecoveryCopy recovery(dir.filePath("r").toStdString(), kFileVersion, reports.Sink());
    if (lastHandOver >= 0) {
        recovery.NoteChange(at(lastHandOver) - 1s);
        recovery.HandOver(*MapWithChip(481), 481, "", at(lastHandOver));
    }
    recovery.NoteChange(at(firstChange));
    recovery.NoteChange(at(lastChange));
    QCOMPARE(recovery.CopyDueIn(at(now)).count(), dueInMs);
}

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
    recovery->HandOver(*map, 481, "/home/u/car.qve", kStart);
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
    struct stat st {};
    QCOMPARE(::stat(copy.c_str(), &st), 0);
    QCOMPARE(left->changed, st.st_mtim.tv_sec);
    auto expected = std::make_unique<ChipMap>(*map);
    WithoutMarkers(*expected);
    QVERIFY(*left->map == *expected);
    other.Remove(*left);
    QCOMPARE(Names(folder), QStringList());
}

// Saved or discarded, the changes take their copy with them: this editor's
// own, or one it took back at start, also while the writer is still at it;
// no later start offers it, and nothing of it stays once its editor ends.
void TestRecovery::copyGoesWithItsChanges_data() {
    QTest::addColumn<bool>("adopted");
    QTest::addColumn<bool>("flushed"); // the writer has written before the discard
    QTest::newRow("own copy, written") << false << true;
    QTest::newRow("own copy, while it is written") << false << false;
    QTest::newRow("taken back, at once") << true << true;
    QTest::newRow("taken back, changed, while it is written") << true << false;
}

void TestRecovery::copyGoesWithItsChanges() {
    QFETCH(bool, adopted);
    QFETCH(bool, flushed);
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    if (adopted) {
        LeaveCopy(folder, 481);
    }
    {
        RecoveryCopy recovery(folder, kFileVersion, reports.Sink());
        if (adopted) {
            std::optional<LeftCopy> left = recovery.TakeNewestLeft();
            QVERIFY(left);
            recovery.Adopt(*left);
        }
        if (!adopted || !flushed) {
            recovery.NoteChange(kStart);
            recovery.HandOver(*MapWithChip(479), 479, "", kStart + 2s);
        }
        if (flushed) {
            recovery.Flush();
            QVERIFY(QFile::exists(QString::fromStdString(recovery.CopyPath())));
        }
        recovery.Discard();
        recovery.Flush();
        QVERIFY(!QFile::exists(QString::fromStdString(recovery.CopyPath())));
        // At most the lock, while the editor runs (none when the discard came
        // before the writer made it).
        QVERIFY2(Names(folder).filter(QRegularExpression("\\.(qve|info)$")).isEmpty(),
                 qPrintable(Names(folder).join(' ')));

        RecoveryCopy next(folder, kFileVersion, reports.Sink());
        QVERIFY(!next.TakeNewestLeft());
    }
    QCOMPARE(Names(folder), QStringList());
    QVERIFY(reports.lines.empty());
}

// The lock a living editor holds keeps its copy from every other editor, even
// one started meanwhile; once the editor has ended, the copy is offered to one
// editor only.
void TestRecovery::livingEditorsCopyIsNeverOffered() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    auto living = std::make_unique<RecoveryCopy>(folder, kFileVersion, reports.Sink());
    living->HandOver(*MapWithChip(481), 481, "", kStart);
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
    second.HandOver(*changed, 449, "", kStart);
    second.Flush();
    QCOMPARE(Bytes(folder + "/" + taken->id + ".qve"),
             QByteArray::fromStdString(ProjectText(*changed, kFileVersion)));
}

// An editor that starts while another makes its lock never takes that lock for
// litter: the living editor's copy keeps its lock, and no later start offers
// it. The second start runs between the steps of making the lock.
void TestRecovery::lockBeingMadeIsNoLitter_data() {
    QTest::addColumn<PrivateFolder::LockStep>("step");
    QTest::newRow("made, not locked yet") << PrivateFolder::LockStep::Made;
    QTest::newRow("locked, not in place yet") << PrivateFolder::LockStep::Locked;
}

void TestRecovery::lockBeingMadeIsNoLitter() {
    QFETCH(PrivateFolder::LockStep, step);
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    bool started = false;
    bool offered = false;
    PrivateFolder::SetLockStepHook([&](PrivateFolder::LockStep now) {
        if (now == step && !started) {
            started = true;
            Reports own;
            RecoveryCopy starting(folder, kFileVersion, own.Sink());
            offered = starting.TakeNewestLeft().has_value();
        }
    });
    RecoveryCopy living(folder, kFileVersion, reports.Sink());
    living.HandOver(*MapWithChip(481), 481, "", kStart);
    living.Flush();
    PrivateFolder::SetLockStepHook({});
    QVERIFY(started);
    QVERIFY(!offered);
    QVERIFY(reports.notWritten.empty());

    const std::string copy = living.CopyPath();
    const std::string id = copy.substr(folder.size() + 1, copy.size() - folder.size() - 5);
    QStringList expected{QString::fromStdString(id + ".info"), QString::fromStdString(id + ".lock"),
                         QString::fromStdString(id + ".qve")};
    QCOMPARE(Names(folder), expected);
    PrivateFolder check;
    std::string failedAt;
    QVERIFY(check.Open(folder, 1, failedAt).ok());
    FolderLock lock;
    FileResult why;
    QCOMPARE(check.Lock(id + ".lock", false, lock, why), PrivateFolder::LockState::Held);
    RecoveryCopy later(folder, kFileVersion, reports.Sink());
    QVERIFY(!later.TakeNewestLeft());
    QCOMPARE(Names(folder), expected);
}

// A copy taken back and then saved (or discarded) before this editor wrote a
// copy of its own is gone, not offered again at the next start.
void TestRecovery::adoptedCopyGoesWithADiscard() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    {
        RecoveryCopy ended(folder, kFileVersion, reports.Sink());
        ended.HandOver(*MapWithChip(481), 481, "", kStart);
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
        copies.push_back(LeaveCopy(folder, cell));
    }
    // The first one is the older.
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

// Thousands of left copies and few descriptors: the newest is offered, and
// the scan leaves no lock beside the copies it did not offer.
void TestRecovery::newestOfManyIsOfferedWithFewDescriptors() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    const std::string old = LeaveCopy(folder, 479);
    const struct timespec longAgo[2] = {{1000, 0}, {1000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, old.c_str(), longAgo, 0), 0);
    // The older copies share one file; each has its side file.
    constexpr int kOlder = 3000;
    for (int i = 0; i < kOlder; ++i) {
        const std::string base = folder + "/1-" + std::to_string(i);
        QCOMPARE(::link(old.c_str(), (base + ".qve").c_str()), 0);
    }
    QFile::remove(QString::fromStdString(old));
    QFile::remove(QString::fromStdString(old.substr(0, old.size() - 4) + ".lock"));
    const std::string newest = LeaveCopy(folder, 481);

    struct rlimit saved {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit few = saved;
    few.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::optional<LeftCopy> left;
    int locks = 0;
    {
        Reports reports;
        RecoveryCopy start(folder, kFileVersion, reports.Sink());
        left = start.TakeNewestLeft();
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        for (const QString& name : Names(folder)) {
            locks += name.endsWith(QStringLiteral(".lock")) ? 1 : 0;
        }
    }
    QVERIFY(left);
    QCOMPARE(left->current, int16_t{481});
    QCOMPARE(locks, 1); // the newest one's, which it holds
}

// The side file names the project file as its bytes; a NUL byte is in no
// file's name, so such a copy comes back as a model of no file.
void TestRecovery::projectNameWithNulIsNoName() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    const std::string copy = LeaveCopy(folder, 481, "/home/u/car.qve");
    const std::string info = copy.substr(0, copy.size() - 4) + ".info";
    Write(info, QByteArray("481\n/home/u/car.qve\0/etc/passwd", 31));
    Reports reports;
    RecoveryCopy start(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> left = start.TakeNewestLeft();
    QVERIFY(left);
    QCOMPARE(left->projectPath, std::string());
    QCOMPARE(left->current, int16_t{481});
}

// The copy is read back however large the writer made it: 280 chips with
// 32,768 emptied link slots each make a copy beyond 64 MiB, which a user's
// project file may hold and save.
void TestRecovery::largeCopyIsOfferedAgain() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    auto map = MapWithChip(481);
    WithoutMarkers(*map);
    for (size_t m = 0; m < 280; ++m) {
        ChipStat& chip = (*map)[m];
        chip.ChipType = kTypeChip;
        chip.ChildNum = INT16_MAX;
        chip.InitChildStat();
    }
    Reports reports;
    {
        RecoveryCopy ended(folder, kFileVersion, reports.Sink());
        ended.HandOver(*map, 481, "/home/u/big.qve", kStart);
        ended.Flush();
        QVERIFY(QFileInfo(QString::fromStdString(ended.CopyPath())).size() > qint64{64} << 20);
    }
    RecoveryCopy start(folder, kFileVersion, reports.Sink());
    std::optional<LeftCopy> left = start.TakeNewestLeft();
    QVERIFY2(left, reports.lines.empty() ? "" : reports.lines[0].c_str());
    QVERIFY(*left->map == *map);
    QCOMPARE(left->projectPath, std::string("/home/u/big.qve"));
    QVERIFY(reports.lines.empty());
    QVERIFY(reports.notWritten.empty());
}

// At start, what no living editor holds and can never be offered goes: the
// temporary files of a write cut short, and a side file or lock without its
// copy. A damaged copy is named and left as it is, with nothing made beside
// it; a living editor's files stay.
void TestRecovery::litterIsRemovedAtStart() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath("r").toStdString();
    Reports reports;
    // A living editor whose changes were saved: its lock alone.
    RecoveryCopy living(folder, kFileVersion, reports.Sink());
    living.HandOver(*MapWithChip(481), 481, "", kStart);
    living.Flush();
    const std::string livingCopy = living.CopyPath();
    const QString livingLock = QString::fromStdString(livingCopy)
                                   .section('/', -1)
                                   .replace(QStringLiteral(".qve"), QStringLiteral(".lock"));
    living.Discard();
    living.Flush();
    // A kill between the side file and the copy, and one in the middle of a
    // write of either kind of commit.
    Write(folder + "/5-AA.info", "481\n");
    Write(folder + "/5-AA.lock", "");
    Write(folder + "/6-BB.qve.tmp", "Val");
    Write(folder + "/.qve-abcd1234.tmp", "Val");
    // A damaged copy, and someone's other file.
    Write(folder + "/7-CC.qve", "Val{\r\n");
    Write(folder + "/notes", "x");

    RecoveryCopy start(folder, kFileVersion, reports.Sink());
    QVERIFY(!start.TakeNewestLeft());
    QStringList expected{"7-CC.qve", livingLock, "notes"};
    expected.sort();
    QStringList names = Names(folder);
    names.sort();
    QCOMPARE(names, expected);
    QCOMPARE(reports.lines.size(), size_t(1));
    QVERIFY2(reports.Named(folder + "/7-CC.qve"), reports.lines[0].c_str());
}

// A copy that cannot be written never stops the editing: it is named once on
// standard error and once in the window, and the next change tries again.
void TestRecovery::failedWriteIsReportedOnceAndRetried() {
    QTemporaryDir dir;
    const std::string blocker = dir.filePath("file").toStdString();
    Write(blocker, "x");
    const std::string folder = blocker + "/recovery"; // under a plain file
    Reports reports;
    RecoveryCopy recovery(folder, kFileVersion, reports.Sink());
    recovery.HandOver(*MapWithChip(481), 481, "", kStart);
    recovery.Flush();
    recovery.HandOver(*MapWithChip(479), 479, "", kStart + 2s);
    recovery.Flush();
    QCOMPARE(reports.lines.size(), size_t(1));
    QVERIFY2(reports.lines[0].find("Not a directory") != std::string::npos,
             reports.lines[0].c_str());
    QCOMPARE(reports.notWritten.size(), size_t(1));
    QVERIFY2(reports.notWritten[0].find(blocker) != std::string::npos &&
                 reports.notWritten[0].find("失われます") != std::string::npos,
             reports.notWritten[0].c_str());
    // The folder can be made again: the next change is written.
    QVERIFY(QFile::remove(QString::fromStdString(blocker)));
    recovery.HandOver(*MapWithChip(449), 449, "", kStart + 4s);
    recovery.Flush();
    QVERIFY(!recovery.CopyPath().empty());
    QVERIFY(QFile::exists(QString::fromStdString(recovery.CopyPath())));
    QCOMPARE(reports.notWritten.size(), size_t(1));
}

// Another user's copy, planted while the user's own folder stood open to all,
// is never offered: the folder is closed first, and the copy then skipped, as
// its owner is not the user.
void TestRecovery::plantedCopyInAnOpenFolderIsNotOffered_data() {
    QTest::addColumn<uint>("user");
    QTest::newRow("root") << uint(0);
    QTest::newRow("unprivileged") << uint(kNobody);
}

void TestRecovery::plantedCopyInAnOpenFolderIsNotOffered() {
    QFETCH(uint, user);
    if (!IsRoot()) {
        QSKIP("needs root to act as two users");
    }
    QTemporaryDir dir;
    const std::string home = OwnedFolder(dir, user, "home");
    QVERIFY(!home.empty());
    const std::string state = home + "/state";
    const std::string folder = state + "/qve/recovery";
    QCOMPARE(AsUser(user,
                    [&] {
                        CHECK_OR(::mkdir(state.c_str(), 0755) == 0, 1);
                        CHECK_OR(::mkdir((state + "/qve").c_str(), 0755) == 0, 2);
                        CHECK_OR(::mkdir(folder.c_str(), 0777) == 0, 3);
                        return ::chmod(folder.c_str(), 0777) == 0 ? 0 : 4;
                    }),
             0);
    const std::string project = ProjectText(*MapWithChip(481), kFileVersion);
    QCOMPARE(AsUser(kOtherUser,
                    [&] {
                        for (const auto& [name, bytes] :
                             {std::pair{"/9-A.qve", project},
                              std::pair{"/9-A.info", std::string("481\n/victim/car.qve")}}) {
                            const int fd =
                                ::open((folder + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                            CHECK_OR(fd >= 0, 1);
                            CHECK_OR(::write(fd, bytes.data(), bytes.size()) ==
                                         ssize_t(bytes.size()),
                                     2);
                            ::close(fd);
                        }
                        return 0;
                    }),
             0);
    QCOMPARE(AsUser(user,
                    [&] {
                        Reports reports;
                        RecoveryCopy start(folder, kFileVersion, reports.Sink());
                        CHECK_OR(!start.TakeNewestLeft(), 1);
                        CHECK_OR(Mode(folder) == 0700, 2);
                        CHECK_OR(reports.Named(folder + "/9-A.qve"), 3);
                        // Its own copy then goes beside, for the user alone.
                        start.HandOver(*MapWithChip(479), 479, "", kStart);
                        start.Flush();
                        struct stat st {};
                        CHECK_OR(::stat(start.CopyPath().c_str(), &st) == 0, 4);
                        CHECK_OR(st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0600, 5);
                        return 0;
                    }),
             0);
}

// A link under the name of a copy's file is never followed: not to read a
// copy or its side file, not to take a lock, and not to write the next copy.
void TestRecovery::linksInTheFolderAreNeverFollowed_data() {
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("linked"); // which of a left copy's files is a link
    for (const auto& [row, user] : {std::pair{"root", 0u}, std::pair{"unprivileged", kNobody}}) {
        for (const char* linked : {"qve", "info", "lock", "lock to a file"}) {
            QTest::addRow("%s, .%s", row, linked) << user << QString::fromLatin1(linked);
        }
    }
}

void TestRecovery::linksInTheFolderAreNeverFollowed() {
    QFETCH(uint, user);
    QFETCH(QString, linked);
    if (!IsRoot() && user != ::geteuid()) {
        QSKIP("needs root to act as another user");
    }
    QTemporaryDir dir;
    const std::string base = IsRoot() ? OwnedFolder(dir, user, "home") : dir.path().toStdString();
    QVERIFY(!base.empty());
    const std::string kind = linked.toStdString();
    const auto body = [&] {
        const std::string folder = base + "/state/qve/recovery";
        const std::string target = base + "/target";   // the user's own file, e.g. ~/.bashrc
        const std::string nowhere = base + "/created"; // what a followed lock would make
        // Read as a side file, it would name another project file.
        const std::string kept = "417\n/home/u/other.qve";
        {
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            CHECK_OR(fd >= 0 && ::write(fd, kept.data(), kept.size()) == ssize_t(kept.size()), 1);
            ::close(fd);
        }
        const std::string copy = LeaveCopy(folder, 481, "/home/u/car.qve");
        const std::string stem = copy.substr(0, copy.size() - 4);
        const bool lock = kind.starts_with("lock");
        const std::string name = stem + (lock ? ".lock" : "." + kind);
        CHECK_OR(::unlink(name.c_str()) == 0, 2);
        CHECK_OR(::symlink((kind == "lock" ? nowhere : target).c_str(), name.c_str()) == 0, 3);
        if (kind == "qve") {
            // The link names a real copy outside, which must not come back.
            const std::string outside = ProjectText(*MapWithChip(479), kFileVersion);
            CHECK_OR(::unlink(target.c_str()) == 0, 4);
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            CHECK_OR(::write(fd, outside.data(), outside.size()) == ssize_t(outside.size()), 5);
            ::close(fd);
        }
        const std::string before = Bytes(target).toStdString();
        Reports reports;
        {
            RecoveryCopy start(folder, kFileVersion, reports.Sink());
            std::optional<LeftCopy> left = start.TakeNewestLeft();
            if (kind == "info") {
                // The copy comes back, named for no file; the writer then
                // replaces the link with a file of its own.
                CHECK_OR(left && left->projectPath.empty(), 6);
                start.Adopt(*left);
                start.HandOver(*MapWithChip(449), 449, "/home/u/car.qve", kStart);
                start.Flush();
                struct stat st {};
                CHECK_OR(::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode), 7);
            } else {
                CHECK_OR(!left, 8);
                CHECK_OR(reports.Named(name), 9);
            }
            // The editor's own copy, its name swapped for a link after the
            // first write: the next write replaces the link.
            start.HandOver(*MapWithChip(417), 417, "", kStart + 2s);
            start.Flush();
            const std::string own = start.CopyPath();
            CHECK_OR(::unlink(own.c_str()) == 0 && ::symlink(target.c_str(), own.c_str()) == 0, 10);
            start.HandOver(*MapWithChip(481), 481, "", kStart + 4s);
            start.Flush();
            struct stat st {};
            CHECK_OR(::lstat(own.c_str(), &st) == 0 && S_ISREG(st.st_mode), 11);
        }
        CHECK_OR(Bytes(target).toStdString() == before, 12);
        CHECK_OR(::access(nowhere.c_str(), F_OK) != 0, 13);
        return 0;
    };
    QCOMPARE(IsRoot() ? AsUser(user, body) : body(), 0);
}

// A recovery folder that is not the user's own (another user's, or a link)
// is never read or written: one line names it, the editing goes on without a
// copy, and the window says once that the copy could not be written.
void TestRecovery::foreignFolderIsRefused_data() {
    QTest::addColumn<uint>("user");
    QTest::addColumn<QString>("refused"); // which of the two folders
    QTest::addColumn<bool>("link");       // a link to a folder of the user's own
    for (const auto& [row, user] : {std::pair{"root", 0u}, std::pair{"unprivileged", kNobody}}) {
        QTest::addRow("%s, qve another user's", row) << user << "qve" << false;
        QTest::addRow("%s, recovery another user's", row) << user << "qve/recovery" << false;
        QTest::addRow("%s, recovery a link", row) << user << "qve/recovery" << true;
    }
}

void TestRecovery::foreignFolderIsRefused() {
    QFETCH(uint, user);
    QFETCH(QString, refused);
    QFETCH(bool, link);
    if (!IsRoot()) {
        QSKIP("needs root to act as two users");
    }
    QTemporaryDir dir;
    // The state home lies in a folder of the other user, open to all.
    const std::string others = OwnedFolder(dir, kOtherUser, "others");
    QVERIFY(!others.empty());
    const std::string state = others + "/state";
    const std::string folder = state + "/qve/recovery";
    const std::string shut = state + "/" + refused.toStdString();
    QCOMPARE(AsUser(kOtherUser,
                    [&] {
                        CHECK_OR(::chmod(others.c_str(), 0777) == 0, 2);
                        CHECK_OR(::mkdir(state.c_str(), 0777) == 0, 3);
                        return ::chmod(state.c_str(), 0777) == 0 ? 0 : 4;
                    }),
             0);
    QCOMPARE(AsUser(link ? user : kOtherUser,
                    [&] {
                        CHECK_OR(::mkdir((state + "/qve").c_str(), 0777) == 0, 1);
                        CHECK_OR(::chmod((state + "/qve").c_str(), 0777) == 0, 2);
                        if (link) {
                            CHECK_OR(::mkdir((others + "/own").c_str(), 0700) == 0, 3);
                            return ::symlink((others + "/own").c_str(), folder.c_str()) == 0 ? 0
                                                                                             : 4;
                        }
                        CHECK_OR(::mkdir(folder.c_str(), 0777) == 0, 5);
                        return ::chmod(folder.c_str(), 0777) == 0 ? 0 : 6;
                    }),
             0);
    if (refused == "qve/recovery" && !link) {
        // qve is the user's own; only recovery is not.
        QCOMPARE(::chown((state + "/qve").c_str(), user, user), 0);
    }
    const std::string planted = ProjectText(*MapWithChip(481), kFileVersion);
    QCOMPARE(AsUser(kOtherUser,
                    [&] {
                        const std::string into = link ? others + "/own" : folder;
                        if (link) {
                            return 0; // the user's own folder, reached through a link
                        }
                        const int fd =
                            ::open((into + "/9-A.qve").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                        CHECK_OR(fd >= 0, 1);
                        CHECK_OR(::write(fd, planted.data(), planted.size()) ==
                                     ssize_t(planted.size()),
                                 2);
                        ::close(fd);
                        return 0;
                    }),
             0);
    if (link) {
        QCOMPARE(::chown((others + "/own").c_str(), user, user), 0);
    }
    QCOMPARE(AsUser(user,
                    [&] {
                        Reports reports;
                        {
                            RecoveryCopy start(folder, kFileVersion, reports.Sink());
                            CHECK_OR(!start.TakeNewestLeft(), 1);
                            start.HandOver(*MapWithChip(479), 479, "", kStart);
                            start.Flush();
                            start.HandOver(*MapWithChip(449), 449, "", kStart + 2s);
                            start.Flush();
                            CHECK_OR(start.CopyPath().empty(), 2);
                        }
                        CHECK_OR(reports.lines.size() == 1, 3);
                        CHECK_OR(reports.lines[0].find("「" + shut + "」") != std::string::npos, 4);
                        CHECK_OR(reports.notWritten.size() == 1, 5);
                        return 0;
                    }),
             0);
    // Nothing of the user's was made in it, and it was left as it stood.
    const QStringList expected = link ? QStringList() : QStringList{"9-A.qve"};
    QCOMPARE(Names(link ? others + "/own" : folder), expected);
    if (!link) {
        QCOMPARE(Mode(shut), 0777);
    }
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "test_recovery.moc"
