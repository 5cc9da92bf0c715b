// SPDX-License-Identifier: GPL-3.0-or-later
// Long random editing sessions: clicks on all 121 view cells with every tool,
// scrolling and undo, checking after every step that the map is still a sound
// tree, and after every click that undo takes it back exactly and redo brings
// it again.
//
// The CTest run is short. For a longer run set QVE_RANDOM_STEPS to the number of
// steps per seed, e.g. QVE_RANDOM_STEPS=200000 ./editor_test_random_session
#include "EditorFixture.h"
#include "RandomSession.h"

#include <QtTest>

#include <random>

using namespace qve;
using namespace qvetest;

namespace {

// A walk over link slots that keeps no record of what it has visited, as a
// careless reader of the map would write it. On a sound map it reaches every
// chip once; the budget stops it where it would run forever.
bool NaiveWalkEnds(const ChipMap& map, int16_t m, int& budget) {
    if (--budget < 0) {
        return false;
    }
    const ChipStat& rec = map[m];
    for (int s = 0; s <= rec.ChildNum; ++s) {
        const int16_t child = rec.GetChildVal(s);
        if (child != -1 && !NaiveWalkEnds(map, child, budget)) {
            return false;
        }
    }
    return true;
}

QString WalksEnd(const ChipMap& map) {
    std::vector<bool> listed(kMapCells, false);
    for (const auto& rec : map) {
        for (const Slot& s : UsedSlots(rec)) {
            listed[static_cast<size_t>(s.child)] = true;
        }
    }
    for (int16_t m = 0; m < kMapCells; ++m) {
        if (IsChipType(map[m].ChipType) && !listed[static_cast<size_t>(m)]) {
            int budget = kMapCells;
            if (!NaiveWalkEnds(map, m, budget)) {
                return QStringLiteral("walk from %1 does not end").arg(m);
            }
        }
    }
    return {};
}

} // namespace

class TestRandomSession : public QObject {
    Q_OBJECT
  private slots:
    void session_data();
    void session();
};

void TestRandomSession::session_data() {
    QTest::addColumn<unsigned>("seed");
    // From a full map every click reaches records far from the core (a delete
    // near the core takes the edges and corners with it), which a tree grown
    // from a new map rarely does.
    QTest::addColumn<bool>("full");
    for (unsigned seed : {1u, 7u, 2024u, 31337u}) {
        QTest::addRow("seed %u", seed) << seed << false;
    }
    for (unsigned seed : {5u, 99u}) {
        QTest::addRow("seed %u, from a full map", seed) << seed << true;
    }
}

void TestRandomSession::session() {
    QFETCH(unsigned, seed);
    QFETCH(bool, full);
    std::mt19937 rng(seed);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    if (full) {
        auto map = std::make_unique<ChipMap>();
        FullMap(*map);
        ed->ReplaceMap(*map);
    }
    auto before = std::make_unique<ChipMap>();
    auto after = std::make_unique<ChipMap>();

    const int steps = StepsPerSeed(800);
    for (int step = 0; step < steps; ++step) {
        bool clicked = false;
        int16_t curBefore = 0;
        const QString what = RandomEdit(*ed, rng, [&] {
            *before = ed->Map();
            curBefore = ed->CurChip();
            clicked = true;
        });
        const QString context =
            QStringLiteral("seed %1 step %2 (%3): ").arg(seed).arg(step).arg(what);

        const QString unsound = Unsound(*ed);
        QVERIFY2(unsound.isEmpty(), qPrintable(context + unsound));
        const QString walks = WalksEnd(ed->Map());
        QVERIFY2(walks.isEmpty(), qPrintable(context + walks));

        if (!clicked) {
            continue;
        }
        // The click took its own snapshot: one undo gives back exactly the map
        // and current chip before it, a second the ones after it.
        *after = ed->Map();
        const int16_t curAfter = ed->CurChip();
        ed->undo_Click();
        QVERIFY2(ed->Map() == *before, qPrintable(context + "undo missed the map before"));
        QCOMPARE(ed->CurChip(), curBefore);
        ed->undo_Click();
        QVERIFY2(ed->Map() == *after, qPrintable(context + "redo missed the map after"));
        QCOMPARE(ed->CurChip(), curAfter);
    }
}

QTEST_APPLESS_MAIN(TestRandomSession)
#include "test_random_session.moc"
