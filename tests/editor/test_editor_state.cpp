// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, attach markers, the palette's tool selection, undo and replacing the
// map as a whole.
#include "EditorFixture.h"
#include "MapEdits.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

// Qt Test cases that drive an Editor through its public actions (start-up, placing and clearing
// attach markers, palette clicks, DelChip, undo_Click and ReplaceMap) and then check the map, the
// undo snapshot, the buffer and the selection state. Each case builds an editor with HookCounts
// attached, so it can also check which view, panel and tool hooks fired. EditMap changes the map
// without taking a snapshot, while Use and ClickMap act as user clicks. The tests show undo
// holding a single snapshot: a second undo_Click brings back what the first one replaced.
class TestEditorState : public QObject {
    Q_OBJECT
  private slots:
    void startUp();
    void setMarker_data();
    void setMarker();
    void clearThenSetRestoresMarkers();
    void paletteSelectsToolAndForgetsPick();
    void delChipEmptiesTheSubtree();
    void undoRightAfterStartUpChangesNothing();
    void undoAndRedoOfAnAddedChip();
    void clickThatChangesNothingRetakesSnapshot_data();
    void clickThatChangesNothingRetakesSnapshot();
    void undoDropsPanelValuesAndRedoBringsThemBack();
    void undoKeepsToolPickAndBuffer();
    void replaceMapMovesMarkersToCoreWithoutSnapshot();
};

// The editor is built by hand instead of through MakeEditor, so CountHooks is attached before
// Form_Load and the view and panel requests made during start-up are counted.
void TestEditorState::startUp() {
    HookCounts counts;
    auto ed = std::make_unique<Editor>();
    CountHooks(*ed, counts);
    ed->Form_Load();
    QCOMPARE(ed->Map()[480].ChipType, kTypeCore);
    QCOMPARE(ed->Map()[481].ChipType, kTypeMarkerEast);
    QCOMPARE(ed->Map()[479].ChipType, kTypeMarkerWest);
    QCOMPARE(ed->Map()[511].ChipType, kTypeMarkerSouth);
    QCOMPARE(ed->Map()[449].ChipType, kTypeMarkerNorth);
    // Only the core at 480 and its four markers (481 east, 479 west, 511 south, 449 north) are
    // set, so every other cell must be empty and the count is kMapCells - 5.
    int empty = 0;
    for (const auto& rec : ed->Map()) {
        empty += rec.ChipType == kTypeEmpty ? 1 : 0;
        QCOMPARE(rec.ChildNum, int16_t{-1});
        QCOMPARE(rec.Mother, int16_t{-1});
        QCOMPARE(rec.Color, -1.0);
    }
    QCOMPARE(empty, kMapCells - 5);
    QCOMPARE(ed->CurChip(), kCoreCell);
    QCOMPARE(ed->UndoCurChip(), kCoreCell);
    QCOMPARE(ed->LinkFrom(), int16_t{-1});
    QCOMPARE(ed->BufferBase(), int16_t{-1});
    QCOMPARE(ed->SelTool(), int16_t{0});
    QCOMPARE(ed->FileVersion, kFileVersion);
    // Straight after start-up the snapshot equals the map, which is why
    // undoRightAfterStartUpChangesNothing expects no change.
    QVERIFY(ed->UndoMap() == ed->Map());
    for (const auto& rec : ed->Buffer()) {
        QCOMPARE(rec.ChipType, kTypeEmpty);
    }
    // The window shows the start: the view and the panel were asked for.
    QVERIFY(counts.viewMap > 0);
    QVERIFY(counts.viewInfo > 0);
    // Start-up sets tool 0 without going through the tool hook.
    QVERIFY(counts.tools.empty());
}

// The start-up layout gives the marker codes: 11 east, 12 west, 13 south and 14 north, with 10 for
// empty. A row is 31 cells wide (480 ± 31 gives 511 and 449), and 4 is what a Wheel neighbour
// keeps.
void TestEditorState::setMarker_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("chipAt");   // a chip put there first, -1 for none
    QTest::addColumn<int>("markerAt"); // a west marker put there first, -1 for none
    QTest::addColumn<QList<int>>("cells");
    QTest::addColumn<QList<int>>("types");

    // 495 is the last cell of its row (15 × 31 + 30), so east lands on 496 at the start of the
    // next row. South is 495 + 31 = 526 and north is 495 − 31 = 464.
    QTest::newRow("east wraps to the next row")
        << 495 << -1 << -1 << QList<int>{496, 494, 526, 464} << QList<int>{11, 12, 13, 14};
    // For 960, east (961) and south (991) fall off the map, so only west 959 and north 929 are
    // expected.
    QTest::newRow("last cell: west and north only")
        << 960 << -1 << -1 << QList<int>{959, 929} << QList<int>{12, 14};
    QTest::newRow("first cell: east and south only")
        << 0 << -1 << -1 << QList<int>{1, 31} << QList<int>{11, 13};
    QTest::newRow("a chip neighbour keeps its kind")
        << 300 << 301 << -1 << QList<int>{301, 299, 331, 269} << QList<int>{4, 12, 13, 14};
    // The west marker put at 331, the south spot of 300, must come back as south (13).
    QTest::newRow("another direction's marker is rewritten")
        << 300 << -1 << 331 << QList<int>{301, 299, 331, 269} << QList<int>{11, 12, 13, 14};
}

void TestEditorState::setMarker() {
    QFETCH(int, cell);
    QFETCH(int, chipAt);
    QFETCH(int, markerAt);
    QFETCH(QList<int>, cells);
    QFETCH(QList<int>, types);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    EditMap(*ed, [chipAt, markerAt](ChipMap& map) {
        if (chipAt >= 0) {
            map[chipAt].ChipType = kTypeWheel;
        }
        if (markerAt >= 0) {
            map[markerAt].ChipType = kTypeMarkerWest;
        }
    });
    // The core's markers are cleared first, so the count of changed cells below only sees markers
    // placed by the next call.
    ed->SetMarker(kCoreCell, kMarkersClear);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    counts.clear();
    ed->SetMarker(static_cast<int16_t>(cell), kMarkersSet);
    for (int i = 0; i < cells.size(); ++i) {
        QCOMPARE(ed->Map()[cells[i]].ChipType, types[i]);
    }
    int changed = 0;
    for (int m = 0; m < kMapCells; ++m) {
        changed += ed->Map()[m].ChipType != (*before)[m].ChipType ? 1 : 0;
    }
    // The bound is an upper limit because a chip neighbour, such as the Wheel at 301, is not
    // changed.
    QVERIFY(changed <= cells.size());
    QVERIFY(counts.viewMap > 0);
    QVERIFY(counts.viewInfo > 0);

    ed->SetMarker(static_cast<int16_t>(cell), kMarkersClear);
    for (int i = 0; i < cells.size(); ++i) {
        // Clearing turns each marker back into 10 (empty) and leaves a chip neighbour's type as it
        // was.
        QCOMPARE(ed->Map()[cells[i]].ChipType, types[i] >= 11 ? 10 : types[i]);
    }
}

void TestEditorState::clearThenSetRestoresMarkers() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    ed->SetMarker(kCoreCell, kMarkersClear);
    QCOMPARE(ed->Map()[481].ChipType, kTypeEmpty);
    ed->SetMarker(kCoreCell, kMarkersSet);
    // Clear followed by set at the core rebuilds the start map exactly, field by field.
    QVERIFY(ed->Map() == *before);
}

void TestEditorState::paletteSelectsToolAndForgetsPick() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    // Picking 481 sets LinkFrom, and choosing a palette tool must drop that pick again.
    ed->Pick(481);
    ed->Command1_Click(kToolPaste);
    QCOMPARE(ed->SelTool(), kToolPaste);
    QCOMPARE(ed->LinkFrom(), int16_t{-1});
    QCOMPARE(counts.tools, std::vector<int16_t>{kToolPaste});
    QVERIFY(counts.None()); // the map and the current chip are as they were
    // Without hooks the palette still works.
    ed->SetHooks({});
    ed->Command1_Click(kTypeJet);
    QCOMPARE(ed->SelTool(), kTypeJet);
}

void TestEditorState::delChipEmptiesTheSubtree() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kTypeTrim, 481);
    // The inline comment gives A's subtree as 481, with W at 512 and the Trim at 482.
    ClickMap(*ed, 482); // A now holds W (south) and a Trim (east)
    counts.clear();
    // Only the deleted subtree is emptied; the core stays current, so no panel refresh is
    // expected.
    ed->DelChip(481);
    QVERIFY(counts.viewMap > 0);
    QCOMPARE(counts.viewInfo, 0); // the current core is unchanged
    for (int16_t m : {481, 482, 512}) {
        QCOMPARE(ed->Map()[m].ChipType, kTypeEmpty);
    }
    // The parent's slot is the caller's business.
    QCOMPARE(ListedBy(ed->Map(), 481), 1);
}

void TestEditorState::undoRightAfterStartUpChangesNothing() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    ed->undo_Click();
    QVERIFY(ed->Map() == *before);
    QCOMPARE(ed->CurChip(), kCoreCell);
}

void TestEditorState::undoAndRedoOfAnAddedChip() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    const auto start = std::make_unique<ChipMap>(ed->Map());
    // Use puts a Rudder on the north marker at 449 and makes it the current chip.
    Use(*ed, kTypeRudder, 449);
    const auto added = std::make_unique<ChipMap>(ed->Map());
    QCOMPARE(ed->CurChip(), int16_t{449});

    counts.clear();
    ed->undo_Click();
    QVERIFY(counts.viewMap > 0);
    QVERIFY(counts.viewInfo > 0);
    QVERIFY(ed->Map() == *start);
    QCOMPARE(ed->CurChip(), kCoreCell);
    QVERIFY(UsedSlots(ed->Map()[480]).empty());
    QCOMPARE(ed->Map()[449].ChipType, kTypeMarkerNorth);

    // The second undo acts as redo, bringing back the map with the Rudder.
    ed->undo_Click();
    QVERIFY(ed->Map() == *added);
    QCOMPARE(ed->CurChip(), int16_t{449});
    QCOMPARE(ed->Map()[449].ChipType, kTypeRudder);
    // An empty string from Unsound means the restored map passed its consistency check.
    QCOMPARE(Unsound(*ed), QString());
}

void TestEditorState::clickThatChangesNothingRetakesSnapshot_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("cell");
    // A delete on the empty cell 420 and a link pick on the core both leave the map as it is.
    QTest::newRow("delete on an empty cell") << int{kToolDelete} << 420;
    QTest::newRow("picking a chip to link") << int{kToolLink} << 480;
}

void TestEditorState::clickThatChangesNothingRetakesSnapshot() {
    QFETCH(int, tool);
    QFETCH(int, cell);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    Use(*ed, kTypeChip, 481);
    Use(*ed, static_cast<int16_t>(tool), static_cast<int16_t>(cell));
    const auto after = std::make_unique<ChipMap>(ed->Map());
    // Even a click that changes nothing retakes the snapshot, so undo now restores the map with
    // the chip at 481 instead of removing it.
    QVERIFY(ed->UndoMap() == *after);
    ed->undo_Click();
    QVERIFY(ed->Map() == *after);
    QCOMPARE(ed->Map()[481].ChipType, kTypeChip);
}

void TestEditorState::undoDropsPanelValuesAndRedoBringsThemBack() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    Use(*ed, kTypeChip, 481);
    // Because EditMap takes no snapshot, the Angle is not in UndoMap. Undo therefore goes back to
    // the map from before the chip was added, with the marker at 481 and Angle 0.
    EditMap(*ed,
            [](ChipMap& map) { map[481].Angle = 45; }); // as a file brings it, without a snapshot
    const auto edited = std::make_unique<ChipMap>(ed->Map());
    ed->undo_Click();
    QCOMPARE(ed->Map()[481].ChipType, kTypeMarkerEast);
    QCOMPARE(ed->Map()[481].Angle, 0.0);
    ed->undo_Click();
    QVERIFY(ed->Map() == *edited);
}

// Undo swaps only the map. The tool, the link pick at 479, the buffer base 481 from the cut, the
// buffer contents and H (set to 13) must all survive it.
void TestEditorState::undoKeepsToolPickAndBuffer() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCut, 481);
    const auto buffer = std::make_unique<ChipMap>(ed->Buffer());
    ed->Command1_Click(kToolLink);
    ClickMap(*ed, 479);
    ed->H_Change(13);
    ed->undo_Click();
    QCOMPARE(ed->SelTool(), kToolLink);
    QCOMPARE(ed->LinkFrom(), int16_t{479});
    QCOMPARE(ed->BufferBase(), int16_t{481});
    QVERIFY(ed->Buffer() == *buffer);
    QCOMPARE(ed->H(), int16_t{13});
}

// ReplaceMap moves the current chip to the core and rebuilds the markers around it: east at 481,
// while A's old east marker at 482 is gone. It takes no snapshot, so UndoMap still holds the map
// from before the file.
void TestEditorState::replaceMapMovesMarkersToCoreWithoutSnapshot() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    Use(*ed, kTypeChip, 481); // A current, markers around 481
    const auto beforeOpen = std::make_unique<ChipMap>(ed->UndoMap());
    // A file brings the core with a Jet north; saved markers read as empty cells.
    auto file = EmptyMap();
    (*file)[480].ChipType = kTypeCore;
    (*file)[480].AddChild(449, kDirNorth);
    (*file)[449].ChipType = kTypeJet;
    (*file)[449].Mother = 480;
    // A tool and a pick are set before the file is opened, to show that ReplaceMap keeps them,
    // even the pick at 449, which now holds a different chip.
    ed->Command1_Click(kToolCopy);
    ed->Pick(449);
    counts.clear();
    ed->ReplaceMap(*file);
    QCOMPARE(ed->CurChip(), kCoreCell);
    QCOMPARE(ed->Map()[481].ChipType, kTypeMarkerEast);
    QCOMPARE(ed->Map()[449].ChipType, kTypeJet);
    QCOMPARE(ed->Map()[482].ChipType, kTypeEmpty); // A's old marker is gone
    QCOMPARE(Unsound(*ed), QString());
    QVERIFY(ed->UndoMap() == *beforeOpen);
    QCOMPARE(ed->SelTool(), kToolCopy);
    QCOMPARE(ed->LinkFrom(), int16_t{449});
    QVERIFY(counts.viewMap >= 1);
    QVERIFY(counts.viewInfo >= 1);

    // Undo brings back the map of before the last click; a second undo the file.
    ed->undo_Click();
    QVERIFY(ed->Map() == *beforeOpen);
    ed->undo_Click();
    QCOMPARE(ed->Map()[449].ChipType, kTypeJet);
    QCOMPARE(ed->CurChip(), kCoreCell);
}

// QTEST_APPLESS_MAIN runs the cases without a QApplication, so no GUI event loop is used.
QTEST_APPLESS_MAIN(TestEditorState)
#include "test_editor_state.moc"
