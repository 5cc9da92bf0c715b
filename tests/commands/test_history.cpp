// SPDX-License-Identifier: GPL-3.0-or-later
// The document's history: every change of a session recorded once, every
// kept state brought back exactly, Undo then exchanging it with what stood
// before, and the oldest states going after a thousand changes.
#include "CommandSession.h"
#include "EditorFixture.h"
#include "MapEdits.h"
#include "RandomSession.h"
#include "commands/PanelCommands.h"

#include <QtTest>

#include <memory>
#include <random>
#include <vector>

using namespace qve;
using namespace qvetest;

namespace {

// The model as a state of the history holds it: markers read as empty cells.
struct Seen {
    std::unique_ptr<ChipMap> map;
    int16_t current;
};

Seen Look(const Editor& ed) {
    auto map = std::make_unique<ChipMap>();
    CopyMap(ed.Map(), *map);
    return {std::move(map), ed.CurChip()};
}

InfoTexts Angles(const std::string& angle) {
    InfoTexts info;
    info.fill("0");
    info[0] = angle;
    return info;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

  private slots:
    void wordsOfEachChange_data();
    void wordsOfEachChange();
    void everyStateOfARandomSessionComesBack();
    void restoreIsOneChangeThatUndoExchanges();
    void keepsTheLastThousandChanges();
};

void TestHistory::wordsOfEachChange_data() {
    QTest::addColumn<EditorSteps>("steps");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("states");
    QTest::newRow("start") << EditorSteps([](Editor&) {}) << QStringLiteral("新規") << 1;
    QTest::newRow("a Jet hung north of the core")
        << EditorSteps([](Editor& e) { Use(e, kTypeJet, 449); })
        << QStringLiteral("ジェットを追加 セル449") << 2;
    QTest::newRow("an unattached Wheel") << EditorSteps([](Editor& e) { Use(e, kTypeWheel, 420); })
                                         << QStringLiteral("ホイールを置く セル420") << 2;
    QTest::newRow("selecting adds no state") << EditorSteps([](Editor& e) {
        Use(e, kTypeJet, 449);
        ClickMap(e, 480);
        ClickMap(e, 449);
    }) << QStringLiteral("ジェットを追加 セル449")
                                             << 2;
    QTest::newRow("a subtree of three deleted") << EditorSteps([](Editor& e) {
        BuildTree(e);
        ClickMap(e, 481);
        Use(e, kTypeTrim, 482);
        Use(e, kToolDelete, 481);
    }) << QStringLiteral("3個のチップを削除") << 6;
    QTest::newRow("copying changes nothing") << EditorSteps([](Editor& e) {
        Use(e, kTypeJet, 449);
        Use(e, kToolCopy, 449);
    }) << QStringLiteral("ジェットを追加 セル449")
                                             << 2;
    QTest::newRow("cut and pasted") << EditorSteps([](Editor& e) {
        BuildTree(e);
        Use(e, kToolCut, 481);
        Use(e, kToolPaste, 484);
    }) << QStringLiteral("2個のチップを貼り付け")
                                    << 6;
    QTest::newRow("undo") << EditorSteps([](Editor& e) {
        Use(e, kTypeJet, 449);
        e.undo_Click();
    }) << QStringLiteral("元に戻す")
                          << 3;
    QTest::newRow("an undo that changes nothing")
        << EditorSteps([](Editor& e) { e.undo_Click(); }) << QStringLiteral("新規") << 1;
    QTest::newRow("angle stored") << EditorSteps([](Editor& e) {
        ScriptedDialogs dialogs;
        QVERIFY(!Command2_Click(e, Angles("30"), dialogs));
    }) << QStringLiteral("角度を設定")
                                  << 2;
    QTest::newRow("a press that stores what the chip holds") << EditorSteps([](Editor& e) {
        ScriptedDialogs dialogs;
        QVERIFY(!Command2_Click(e, Angles("0"), dialogs));
    }) << QStringLiteral("新規") << 1;
    QTest::newRow("default colour") << EditorSteps([](Editor& e) {
        Command5_Click(e); // the core has its kind's look already
        // A colour a file brings; reading it starts the history again.
        EditMap(e, [](ChipMap& map) { map[kCoreCell].Color = 255; });
        Command5_Click(e);
    }) << QStringLiteral("デフォルト色に戻す")
                                    << 2;
}

void TestHistory::wordsOfEachChange() {
    QFETCH(EditorSteps, steps);
    QFETCH(QString, words);
    QFETCH(int, states);
    Session f;
    steps(*f.editor);
    const History& history = f.history();
    QCOMPARE(static_cast<int>(history.size()), states);
    QCOMPARE(QString::fromStdString(history.Words(history.size() - 1)), words);
}

// Each state kept is the model as it stood after that change, whatever the
// steps between, so no step writes a record the history does not see.
void TestHistory::everyStateOfARandomSessionComesBack() {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        Session f;
        Editor& ed = *f.editor;
        std::vector<Seen> seen;
        seen.push_back(Look(ed));
        for (int step = 0; step < StepsPerSeed(300); ++step) {
            const size_t before = f.history().size();
            if (rng() % 10 == 0) {
                ScriptedDialogs dialogs;
                QVERIFY(!Command2_Click(ed, Angles(std::to_string(rng() % 5)), dialogs));
            } else {
                RandomEdit(ed, rng);
            }
            if (f.history().size() != before) {
                QCOMPARE(f.history().size(), before + 1);
                seen.push_back(Look(ed));
            } else {
                QVERIFY2(SameModel(ed.Map(), *seen.back().map),
                         qPrintable(QStringLiteral("seed %1 step %2 changed the model unrecorded")
                                        .arg(seed)
                                        .arg(step)));
            }
        }
        QCOMPARE(f.history().size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            int16_t current = -1;
            const auto state = f.history().StateAt(i, ed.Map(), current);
            QVERIFY(state);
            QVERIFY2(SameModel(*state, *seen[i].map),
                     qPrintable(QStringLiteral("seed %1 state %2").arg(seed).arg(i)));
            QCOMPARE(current, seen[i].current);
        }
    }
}

void TestHistory::restoreIsOneChangeThatUndoExchanges() {
    Session f;
    Editor& ed = *f.editor;
    BuildTree(ed);
    const Seen tree = Look(ed);
    Use(ed, kToolDelete, 481);
    const Seen deleted = Look(ed);
    ed.undo_Click();
    ed.undo_Click(); // once more out of habit: the subtree is gone again
    QVERIFY(SameModel(ed.Map(), *deleted.map));
    const size_t states = f.history().size();
    int heard = 0;
    f.Listen([&heard] { ++heard; });

    QCOMPARE(states, size_t{7});
    f.RestoreFromHistory(3); // the tree, before the delete
    QCOMPARE(heard, 1);
    QVERIFY(SameModel(ed.Map(), *tree.map));
    QCOMPARE(ed.CurChip(), int16_t{479}); // current when the Jet was added
    QCOMPARE(f.history().size(), states + 1);
    QCOMPARE(QString::fromStdString(f.history().Words(states)), QStringLiteral("履歴から戻す"));
    QCOMPARE(Unsound(ed), QString());

    ed.undo_Click(); // what stood before the restore
    QVERIFY(ed.Map() == *deleted.map);
    ed.undo_Click();
    QVERIFY(SameModel(ed.Map(), *tree.map));

    // The state as it stands is not brought back again.
    f.RestoreFromHistory(f.history().size() - 1);
    QCOMPARE(heard, 3);
}

void TestHistory::keepsTheLastThousandChanges() {
    Session f;
    Editor& ed = *f.editor;
    ScriptedDialogs dialogs;
    for (int i = 1; i <= 1005; ++i) {
        QVERIFY(!Command2_Click(ed, Angles(std::to_string(i)), dialogs));
    }
    const History& history = f.history();
    QCOMPARE(history.size(), History::kKeptChanges + 1);
    int16_t current = -1;
    const auto oldest = history.StateAt(0, ed.Map(), current);
    QCOMPARE((*oldest)[kCoreCell].Angle, 5.0);
    // Each change holds the one record it changed.
    QVERIFY(history.Bytes() < 2 * sizeof(ChipMap));
    // Opening or making a model new starts again.
    ed.NewModel();
    QCOMPARE(history.size(), size_t{1});
}

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
