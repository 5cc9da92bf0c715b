// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy's timing and the model's leaving, without a window: a
// change only asks the timer for a call; the copy is handed over when the call
// comes and the copy is due, removed once nothing is unsaved; leaving the model
// asks about unsaved work, and work that was let go is never copied again; a
// program that ends unasked leaves its work for the next start.
#include "CommandSession.h"
#include "TestSupport.h"
#include "commands/RecoveryKeeper.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

using namespace qve;
using namespace qvetest;
using namespace std::chrono_literals;

namespace {

struct FakeTimer final : RecoveryTimer {
    std::optional<std::chrono::milliseconds> asked; // the wait asked for, until it is called
    int starts = 0;
    void Start(std::chrono::milliseconds delay) override {
        asked = delay;
        ++starts;
    }
    bool Waiting() const override { return asked.has_value(); }
};

// A session whose keeper writes its copies into a folder of the test's own,
// on a clock the test moves.
struct Kept : Session {
    QTemporaryDir dir;
    std::string folder;
    RecoveryClock::time_point now = RecoveryClock::time_point{} + 1000s;
    RecoveryKeeper keeper{*this, [this] { return now; }};
    FakeTimer* timer = nullptr;

    explicit Kept(std::string in = {})
        : folder(in.empty() ? dir.path().toStdString() + "/recovery" : std::move(in)) {
        auto owned = std::make_unique<FakeTimer>();
        timer = owned.get();
        keeper.Enable(
            std::make_unique<RecoveryCopy>(folder, editor->FileVersion, RecoveryReports{}),
            std::move(owned));
    }
    // A chip added beside the core: one change, unsaved.
    void AddChip(int16_t cell = kCoreCell - kMapSide) {
        editor->Command1_Click(kTypeChip);
        editor->Chip_Click(editor->MapToChip(cell));
    }
    // The timer's call, after the wait it asked for.
    void Fire() {
        QVERIFY(timer->asked);
        now += *timer->asked;
        timer->asked.reset();
        keeper.Due();
    }
    // The chip type at cell of the model the copy at path holds; -1 when it
    // holds none that can be read.
    int ChipTypeIn(const std::string& path, int16_t cell) const {
        ReadResult read = ReadProjectFile(path, editor->FileVersion);
        const auto* map = std::get_if<std::unique_ptr<ChipMap>>(&read);
        return map ? (**map)[static_cast<size_t>(cell)].ChipType : -1;
    }
    // The copy on disk once the writer is done; empty for none.
    std::string CopyOnDisk() {
        keeper.copy()->Flush();
        const std::string path = keeper.copy()->CopyPath();
        return !path.empty() && QFile::exists(QString::fromStdString(path)) ? path : std::string();
    }
};

} // namespace

class TestRecoveryKeeper : public QObject {
    Q_OBJECT

  private slots:
    void changeWaitsForTheTimer();
    void savedWorkLeavesNoCopy();
    void leaving_data();
    void leaving();
    void endedProgramLeavesItsWork();
};

void TestRecoveryKeeper::changeWaitsForTheTimer() {
    Kept k;
    QCOMPARE(k.timer->starts, 0); // nothing unsaved at start: no wait asked for
    k.AddChip();
    QVERIFY(k.timer->asked);
    QVERIFY(*k.timer->asked > 0ms);
    QVERIFY(k.CopyOnDisk().empty()); // the click wrote nothing

    // Changes while it waits ask for no second wait.
    k.AddChip(kCoreCell + kMapSide);
    QCOMPARE(k.timer->starts, 1);

    // The call, once the copy is due, hands the model over.
    k.Fire();
    const std::string copy = k.CopyOnDisk();
    QVERIFY(!copy.empty());
    QCOMPARE(k.ChipTypeIn(copy, kCoreCell + kMapSide), int(kTypeChip));
    QVERIFY(!k.timer->asked); // nothing further waits

    // A call that comes early waits again for what is left, and writes nothing.
    k.AddChip(kCoreCell + 1);
    QVERIFY(k.timer->asked);
    const QByteArray before = Bytes(copy);
    k.timer->asked.reset();
    k.now += 10ms;
    k.keeper.Due();
    QVERIFY(k.timer->asked);
    QCOMPARE(Bytes(k.CopyOnDisk()), before);
}

void TestRecoveryKeeper::savedWorkLeavesNoCopy() {
    Kept k;
    k.AddChip();
    k.Fire();
    const std::string copy = k.CopyOnDisk();
    QVERIFY(!copy.empty());
    k.Save(k.dir.path().toStdString() + "/car.qve");
    QVERIFY(!k.keeper.HasUnsavedWork());
    k.keeper.copy()->Flush();
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    // The model back as saved is nothing unsaved either.
    k.keeper.Flush();
    QVERIFY(k.CopyOnDisk().empty());
}

// What leaving asks and what it leaves: rows by whether changes are unsaved
// and the user's answer.
void TestRecoveryKeeper::leaving_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer"); // SaveAnswer; -1: not asked
    QTest::addColumn<bool>("mayLeave");
    QTest::addColumn<bool>("copyKept");

    QTest::newRow("nothing unsaved") << false << -1 << true << false;
    QTest::newRow("discarded") << true << int(SaveAnswer::Discard) << true << false;
    QTest::newRow("cancelled") << true << int(SaveAnswer::Cancel) << false << true;
    QTest::newRow("saved") << true << int(SaveAnswer::Save) << true << false;
}

void TestRecoveryKeeper::leaving() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, mayLeave);
    QFETCH(bool, copyKept);

    Kept k;
    if (changed) {
        k.AddChip();
        k.keeper.Flush();
        QVERIFY(!k.CopyOnDisk().empty());
    }
    if (answer >= 0) {
        k.dialogs.saveAnswers.push_back(SaveAnswer(answer));
        k.dialogs.fileAnswers.push_back(k.dir.path().toStdString() + "/saved.qve");
    }
    QCOMPARE(k.keeper.MayLeave(k.dialogs), mayLeave);
    QCOMPARE(k.dialogs.saveQuestions, answer >= 0 ? 1 : 0);
    QCOMPARE(!k.CopyOnDisk().empty(), copyKept);
    QCOMPARE(k.keeper.HasUnsavedWork(), !mayLeave);

    // Work let go is never copied again, and leaving asks no more.
    k.AddChip(kCoreCell + 1);
    k.keeper.Flush();
    QCOMPARE(!k.CopyOnDisk().empty(), !mayLeave);
    if (mayLeave) {
        QVERIFY(k.keeper.MayLeave(k.dialogs));
        QCOMPARE(k.dialogs.saveQuestions, answer >= 0 ? 1 : 0);
    }
}

void TestRecoveryKeeper::endedProgramLeavesItsWork() {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/recovery";
    {
        Kept k(folder);
        k.AddChip();
        k.keeper.End(); // before the copy was due: the work is not lost
    }
    Session next;
    RecoveryKeeper keeper(next);
    keeper.Enable(
        std::make_unique<RecoveryCopy>(folder, next.editor->FileVersion, RecoveryReports{}),
        std::make_unique<FakeTimer>());
    next.dialogs.restoreAnswers.push_back(RestoreAnswer::Restore);
    keeper.OfferLeftCopy(next.dialogs);
    QCOMPARE(next.dialogs.restoreQuestions, 1);
    QCOMPARE(int(next.editor->Map()[kCoreCell - kMapSide].ChipType), int(kTypeChip));
    QVERIFY(keeper.HasUnsavedWork());
}

QTEST_GUILESS_MAIN(TestRecoveryKeeper)
#include "test_recoverykeeper.moc"
