// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on view cells: the decision table of every tool on every kind of cell,
// the copy buffer and paste, and the places where an edit could break the tree.
#include "EditorFixture.h"
#include "MapEdits.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;
using qvetest::Hang;

namespace {

// One click of the decision table, on the default tree with the core current:
// what is set up before it and what it leaves.
struct ClickCase {
    // Before the click.
    int cell;             // the map cell clicked
    int tool;             // the tool selected
    int h = kScrollStart; // horizontal scroll value
    int picked = -1;      // LinkFrom set after choosing the tool
    int buffer = -1;      // root copied into the buffer first, -1 none
    // After it.
    bool changes;   // the map changed
    int selTool;    // SelTool
    int linkFrom;   // LinkFrom
    int curChip;    // CurChip
    int typeAfter;  // ChipType of the clicked cell
    int bufferBase; // BufferBase
};

} // namespace

Q_DECLARE_METATYPE(ClickCase)

class TestChipClick : public QObject {
    Q_OBJECT
  private slots:
    void decisionTable_data();
    void decisionTable();
    void secondCoreIsProtected_data();
    void secondCoreIsProtected();
    void addOnMarkerAppendsSlotAndMovesMarkers();
    void deleteUnlinksAndEmptiesSubtree();
    void linkMovesChipUnderCurrent_data();
    void linkMovesChipUnderCurrent();

    void cutThenPasteOnEmptyCellKeepsParentSide();
    void cutThenPasteOnSameCellRestores();
    void copyThenPasteUnderAnotherChip();
    void copyThenPasteOnEmptyThenAgain();
    void cutUndoPasteGivesSubtreeTwice();
    void pasteReachesRowsOutsideView();

    void linkThatWouldMakeCycleIsRefused_data();
    void linkThatWouldMakeCycleIsRefused();
    void walksEndOnDamagedMap();
    void pasteUnderOldParentListsRootOnce_data();
    void pasteUnderOldParentListsRootOnce();
    void parentRepairKeepsSibling();
    void pasteCoversTheOldParentsCell();
    void pasteWritesAllOrNothing_data();
    void pasteWritesAllOrNothing();
    void markersOfNonChipActAsEmptyCells_data();
    void markersOfNonChipActAsEmptyCells();
    void linkToCellThatLostItsChipIsRefused();
    void cutPlaceholderIsConsumed_data();
    void cutPlaceholderIsConsumed();
    void copyCarriesChipsOnly();
    void fullChipTakesNoFurtherLink_data();
    void fullChipTakesNoFurtherLink();

    void init();

  private:
    HookCounts counts;
    std::unique_ptr<Editor> ed;
};

// Every test starts on the default tree with the core current, its hooks
// counted from here on.
void TestChipClick::init() {
    ed = MakeEditor(counts);
    BuildTree(*ed);
}

// ---------------------------------------------------------------------------
// The decision table, on the default tree with the core current.

void TestChipClick::decisionTable_data() {
    QTest::addColumn<ClickCase>("c");
    const auto row = [](const char* name, const ClickCase& c) { QTest::newRow(name) << c; };
    // clang-format off
    // The core is protected wherever the view shows it (h 11: view cell 60,
    // h 12: view cell 59, h 16: view cell 55).
    for (int h : {11, 12, 16}) {
        for (int t : {kToolDelete, kToolLink, kToolCopy, kToolCut}) {
            QTest::addRow("core, h %d, tool %d", h, t) << ClickCase{
                .cell = 480, .tool = t, .h = h, .picked = 479,
                .changes = false, .selTool = t, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeCore, .bufferBase = -1};
        }
    }
    // The middle of the view is no longer special: a plain chip there is
    // deleted, picked, copied and cut like any other.
    row("chip in view cell 60, Delete", {.cell = 481, .tool = kToolDelete, .h = 12,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeMarkerEast, .bufferBase = -1});
    row("chip in view cell 60, Link", {.cell = 481, .tool = kToolLink, .h = 12,
        .changes = false, .selTool = kToolLink, .linkFrom = 481, .curChip = 480, .typeAfter = kTypeChip, .bufferBase = -1});
    row("chip in view cell 60, Copy", {.cell = 481, .tool = kToolCopy, .h = 12,
        .changes = false, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeChip, .bufferBase = 481});
    row("chip in view cell 60, Cut", {.cell = 481, .tool = kToolCut, .h = 12,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeMarkerEast, .bufferBase = 481});
    row("chip, Delete", {.cell = 481, .tool = kToolDelete,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeMarkerEast, .bufferBase = -1});
    row("chip, Link", {.cell = 481, .tool = kToolLink,
        .changes = false, .selTool = kToolLink, .linkFrom = 481, .curChip = 480, .typeAfter = kTypeChip, .bufferBase = -1});
    row("chip, Copy", {.cell = 481, .tool = kToolCopy,
        .changes = false, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeChip, .bufferBase = 481});
    row("chip, Cut", {.cell = 481, .tool = kToolCut,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeMarkerEast, .bufferBase = 481});
    row("chip, chip kind", {.cell = 481, .tool = kTypeRudder, .picked = 479,
        .changes = true, .selTool = kTypeRudder, .linkFrom = -1, .curChip = 481, .typeAfter = kTypeChip, .bufferBase = -1});
    row("chip, Paste", {.cell = 481, .tool = kToolPaste, .picked = 479,
        .changes = true, .selTool = kToolPaste, .linkFrom = -1, .curChip = 481, .typeAfter = kTypeChip, .bufferBase = -1});
    row("marker, Delete", {.cell = 449, .tool = kToolDelete, .picked = 479,
        .changes = false, .selTool = kToolDelete, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeMarkerNorth, .bufferBase = -1});
    row("marker, Link, picked", {.cell = 449, .tool = kToolLink, .picked = 512,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 512, .typeAfter = kTypeEmpty, .bufferBase = -1});
    row("marker, Link, none picked", {.cell = 449, .tool = kToolLink,
        .changes = false, .selTool = kToolLink, .linkFrom = -1, .curChip = 480, .typeAfter = kTypeMarkerNorth, .bufferBase = -1});
    row("marker, Copy", {.cell = 449, .tool = kToolCopy, .picked = 479,
        .changes = false, .selTool = kToolCopy, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeMarkerNorth, .bufferBase = -1});
    row("marker, Cut", {.cell = 449, .tool = kToolCut, .picked = 479,
        .changes = false, .selTool = kToolCut, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeMarkerNorth, .bufferBase = -1});
    row("marker, Paste, empty buffer", {.cell = 449, .tool = kToolPaste, .picked = 479,
        .changes = false, .selTool = kToolPaste, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeMarkerNorth, .bufferBase = -1});
    row("marker, Paste", {.cell = 449, .tool = kToolPaste, .buffer = 479,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 449, .typeAfter = kTypeJet, .bufferBase = 479});
    row("marker, chip kind", {.cell = 449, .tool = kTypeRudderf, .picked = 479,
        .changes = true, .selTool = kTypeRudderf, .linkFrom = -1, .curChip = 449, .typeAfter = kTypeRudderf, .bufferBase = -1});
    for (int t : {kToolDelete, kToolLink, kToolCopy, kToolCut}) {
        QTest::addRow("empty, tool %d", t) << ClickCase{
            .cell = 420, .tool = t, .picked = 479,
            .changes = false, .selTool = t, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeEmpty, .bufferBase = -1};
    }
    row("empty, Paste, empty buffer", {.cell = 420, .tool = kToolPaste, .picked = 479,
        .changes = false, .selTool = kToolPaste, .linkFrom = 479, .curChip = 480, .typeAfter = kTypeEmpty, .bufferBase = -1});
    row("empty, Paste", {.cell = 420, .tool = kToolPaste, .buffer = 479,
        .changes = true, .selTool = 0, .linkFrom = -1, .curChip = 420, .typeAfter = kTypeJet, .bufferBase = 479});
    row("empty, chip kind", {.cell = 420, .tool = kTypeFrame, .picked = 479,
        .changes = true, .selTool = kTypeFrame, .linkFrom = -1, .curChip = 420, .typeAfter = kTypeFrame, .bufferBase = -1});
    // clang-format on
}

void TestChipClick::decisionTable() {
    QFETCH(ClickCase, c);
    if (c.buffer >= 0) {
        ed->FillBuffer(static_cast<int16_t>(c.buffer));
    }
    ed->Command1_Click(static_cast<int16_t>(c.tool));
    ed->Pick(static_cast<int16_t>(c.picked));
    ed->H_Change(static_cast<int16_t>(c.h));
    const auto before = std::make_unique<ChipMap>(ed->Map());
    counts.clear();

    ClickMap(*ed, static_cast<int16_t>(c.cell));

    QVERIFY(ed->UndoMap() == *before);
    QCOMPARE(ed->Map() == *before, !c.changes);
    QCOMPARE(ed->SelTool(), c.selTool);
    QCOMPARE(ed->LinkFrom(), c.linkFrom);
    QCOMPARE(ed->CurChip(), c.curChip);
    QCOMPARE(ed->Map()[c.cell].ChipType, c.typeAfter);
    QCOMPARE(ed->BufferBase(), c.bufferBase);
    QCOMPARE(Unsound(*ed), QString());
    const bool resets = c.selTool == 0 && c.tool >= kToolDelete;
    QCOMPARE(counts.tools, resets ? std::vector<int16_t>{0} : std::vector<int16_t>{});
    // Only a completed Copy redraws without changing the map.
    const bool copied = c.tool == kToolCopy && c.bufferBase != -1;
    if (!c.changes && !copied) {
        QCOMPARE(counts.viewMap, 0);
        QCOMPARE(counts.viewInfo, 0);
    } else {
        QVERIFY(counts.viewMap > 0);
        QVERIFY(counts.viewInfo > 0);
    }
}

void TestChipClick::secondCoreIsProtected_data() {
    QTest::addColumn<int>("tool");
    for (int t : {kToolDelete, kToolLink, kToolCopy, kToolCut}) {
        QTest::addRow("tool %d", t) << t;
    }
}

// An older project file may hold a second core, hung on the first like a chip.
void TestChipClick::secondCoreIsProtected() {
    QFETCH(int, tool);
    auto file = EmptyMap();
    (*file)[480].ChipType = kTypeCore;
    Hang(*file, 480, 481, kDirEast, kTypeCore);
    ed = MakeEditor(counts); // a new editor: the core alone, no tree
    ed->ReplaceMap(*file);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    Use(*ed, static_cast<int16_t>(tool), 481);
    QVERIFY(ed->Map() == *before);
    QCOMPARE(ed->LinkFrom(), int16_t{-1});
    QCOMPARE(ed->BufferBase(), int16_t{-1});
    QCOMPARE(ed->SelTool(), static_cast<int16_t>(tool));
}

void TestChipClick::addOnMarkerAppendsSlotAndMovesMarkers() {
    // The core lists A (east) and J (west).
    Use(*ed, kTypeTrimf, 511);
    const ChipStat& core = ed->Map()[480];
    QCOMPARE(core.ChildNum, int16_t{2});
    QCOMPARE(core.GetChildVal(2), int16_t{511});
    QCOMPARE(core.GetChildVec(2), kDirSouth);
    QCOMPARE(ed->Map()[511].ChipType, kTypeTrimf);
    QCOMPARE(ed->Map()[511].Mother, kCoreCell);
    QCOMPARE(ed->Map()[511].Color, -1.0);
    QCOMPARE(ed->CurChip(), int16_t{511});
    QCOMPARE(ed->Map()[449].ChipType, kTypeEmpty); // the core's old marker
    QCOMPARE(ed->Map()[542].ChipType, kTypeMarkerSouth);
    QCOMPARE(ed->SelTool(), kTypeTrimf); // a chip kind stays selected
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::deleteUnlinksAndEmptiesSubtree() {
    ed->Pick(479);
    counts.clear();
    Use(*ed, kToolDelete, 481);
    QCOMPARE(ed->Map()[480].GetChildVal(0), int16_t{-1});
    QCOMPARE(ed->Map()[480].GetChildVec(0), int16_t{-1});
    QCOMPARE(ed->Map()[480].GetChildVal(1), int16_t{479});
    QCOMPARE(ed->Map()[481].ChipType, kTypeMarkerEast);
    QCOMPARE(ed->Map()[512].ChipType, kTypeEmpty);
    QVERIFY(ed->Map()[512] == ed->Map()[600]);
    QCOMPARE(ed->CurChip(), kCoreCell);
    QCOMPARE(counts.tools, (std::vector<int16_t>{kToolDelete, 0}));
    QVERIFY(counts.viewMap > 0);
    QVERIFY(counts.viewInfo > 0); // the panel shows the core again
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::linkMovesChipUnderCurrent_data() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("oldParent");
    QTest::newRow("a grandchild hung on the core") << 512 << 449 << 481;
    QTest::newRow("a child of the current chip again") << 479 << 449 << 480;
}

void TestChipClick::linkMovesChipUnderCurrent() {
    QFETCH(int, picked);
    QFETCH(int, marker);
    QFETCH(int, oldParent);
    const auto kind = ed->Map()[picked].ChipType;
    Use(*ed, kToolLink, static_cast<int16_t>(picked));
    QCOMPARE(ed->LinkFrom(), picked);
    ClickMap(*ed, static_cast<int16_t>(marker));
    const auto dir = static_cast<int16_t>(ed->UndoMap()[marker].ChipType - kTypeMarkerEast);
    QCOMPARE(ListedBy(ed->Map(), static_cast<int16_t>(picked)), 1);
    const ChipStat& core = ed->Map()[480];
    QCOMPARE(core.GetChildVal(core.ChildNum), picked);
    QCOMPARE(core.GetChildVec(core.ChildNum), dir);
    if (oldParent != 480) {
        for (const Slot& s : UsedSlots(ed->Map()[oldParent])) {
            QVERIFY(s.child != picked);
        }
    }
    QCOMPARE(ed->Map()[picked].Mother, kCoreCell);
    QCOMPARE(ed->Map()[picked].ChipType, kind); // it has not moved
    QCOMPARE(ed->CurChip(), picked);
    QCOMPARE(ed->SelTool(), int16_t{0});
    QCOMPARE(ed->LinkFrom(), int16_t{-1});
    QCOMPARE(Unsound(*ed), QString());
}

// ---------------------------------------------------------------------------
// Copy buffer and paste.

void TestChipClick::cutThenPasteOnEmptyCellKeepsParentSide() {
    Use(*ed, kToolCut, 481);
    QCOMPARE(ed->Map()[480].GetChildVal(0), int16_t{481}); // the placeholder
    Use(*ed, kToolPaste, 420);
    QCOMPARE(ed->Map()[480].GetChildVal(0), int16_t{420});
    QCOMPARE(ed->Map()[480].GetChildVec(0), kDirEast);
    QCOMPARE(ed->Map()[420].ChipType, kTypeChip);
    QCOMPARE(ed->Map()[420].Mother, kCoreCell);
    QCOMPARE(UsedSlots(ed->Map()[420]), (std::vector<Slot>{{451, kDirSouth}}));
    QCOMPARE(ed->Map()[451].ChipType, kTypeWheel);
    QCOMPARE(ed->Map()[451].Mother, int16_t{420});
    QCOMPARE(ed->CurChip(), int16_t{420});
    QCOMPARE(ed->SelTool(), int16_t{0});
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::cutThenPasteOnSameCellRestores() {
    const auto tree = std::make_unique<ChipMap>(ed->Map());
    Use(*ed, kToolCut, 481);
    Use(*ed, kTypeChip, 479); // select J: 481 is an empty cell again
    Use(*ed, kToolPaste, 481);
    QCOMPARE(ed->CurChip(), int16_t{481});
    for (int16_t m : {480, 481, 512, 479}) {
        QVERIFY(ed->Map()[m] == (*tree)[m]);
    }
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::copyThenPasteUnderAnotherChip() {
    EditMap(*ed, [](ChipMap& map) { map[512].Angle = 12.5; });
    Use(*ed, kToolCopy, 512);
    QCOMPARE(ed->CurChip(), kCoreCell); // Copy does not move the current chip
    Use(*ed, kTypeChip, 479);
    Use(*ed, kToolPaste, 478); // J's west marker
    QCOMPARE(UsedSlots(ed->Map()[479]), (std::vector<Slot>{{478, kDirWest}}));
    QCOMPARE(ed->Map()[478].ChipType, kTypeWheel);
    QCOMPARE(ed->Map()[478].Angle, 12.5);
    QCOMPARE(ed->Map()[478].Mother, int16_t{479});
    // The copied chip stays where it was, still A's child.
    QCOMPARE(ed->Map()[512].ChipType, kTypeWheel);
    QCOMPARE(ed->Map()[512].Mother, int16_t{481});
    QCOMPARE(UsedSlots(ed->Map()[481]), (std::vector<Slot>{{512, kDirSouth}}));
    QCOMPARE(ed->CurChip(), int16_t{478});
    QCOMPARE(Unsound(*ed), QString());
}

// A copy pasted on an empty cell while the original stands hangs on nothing,
// like a chip placed there, each time it is pasted.
void TestChipClick::copyThenPasteOnEmptyThenAgain() {
    Use(*ed, kToolCopy, 512);
    const std::vector<Slot> aSlots = UsedSlots(ed->Map()[481]);
    for (int16_t target : {420, 422}) {
        Use(*ed, kToolPaste, target);
        QCOMPARE(ed->Map()[target].ChipType, kTypeWheel);
        QCOMPARE(ed->Map()[target].Mother, int16_t{-1});
        QCOMPARE(ListedBy(ed->Map(), target), 0);
        QCOMPARE(UsedSlots(ed->Map()[481]), aSlots);
    }
    QCOMPARE(ed->BufferBase(), int16_t{512});
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::cutUndoPasteGivesSubtreeTwice() {
    Use(*ed, kToolCut, 481);
    ed->undo_Click();
    QCOMPARE(ed->Map()[481].ChipType, kTypeChip);
    Use(*ed, kToolPaste, 420);
    QCOMPARE(ed->Map()[481].ChipType, kTypeChip);
    QCOMPARE(ed->Map()[512].ChipType, kTypeWheel);
    QCOMPARE(ed->Map()[420].ChipType, kTypeChip);
    QCOMPARE(ed->Map()[451].ChipType, kTypeWheel);
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::pasteReachesRowsOutsideView() {
    ed = MakeEditor(counts); // a new editor: the core alone, no tree
    // A chain of five chips north of the core, rows 14 up to 10.
    for (int16_t m = 449; m >= 325; m = static_cast<int16_t>(m - 31)) {
        Use(*ed, kTypeChip, m);
    }
    Use(*ed, kToolCopy, 449);
    Use(*ed, kToolPaste, 360); // row 11: the chain reaches up to row 7
    for (int16_t m = 360; m >= 236; m = static_cast<int16_t>(m - 31)) {
        QCOMPARE(ed->Map()[m].ChipType, kTypeChip);
    }
    QVERIFY(!ed->IsVisible(236));
    QCOMPARE(UsedSlots(ed->Map()[267]), (std::vector<Slot>{{236, kDirNorth}}));
    QCOMPARE(Unsound(*ed), QString());
}

// ---------------------------------------------------------------------------
// Where the tree could break.

void TestChipClick::linkThatWouldMakeCycleIsRefused_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("marker");
    QTest::newRow("the current chip itself") << 481 << 481 << 482;
    QTest::newRow("the current chip's parent") << 512 << 481 << 513;
    QTest::newRow("the current chip's grandparent") << 543 << 481 << 544;
}

void TestChipClick::linkThatWouldMakeCycleIsRefused() {
    QFETCH(int, current);
    QFETCH(int, picked);
    QFETCH(int, marker);
    Use(*ed, kTypeChip, 512);
    Use(*ed, kTypeChip, 543); // 481 -> 512 -> 543
    Use(*ed, kTypeChip, static_cast<int16_t>(current));
    Use(*ed, kToolLink, static_cast<int16_t>(picked));
    QCOMPARE(ed->LinkFrom(), picked);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    ClickMap(*ed, static_cast<int16_t>(marker));
    QVERIFY(ed->Map() == *before);
    QVERIFY(ed->UndoMap() == *before);
    QCOMPARE(ed->LinkFrom(), picked);
    QCOMPARE(ed->SelTool(), kToolLink);
    QCOMPARE(ed->CurChip(), current);
}

void TestChipClick::walksEndOnDamagedMap() {
    // A file may bring links that loop (481 -> 482 -> 481) and a chip listed twice.
    auto file = EmptyMap();
    (*file)[480].ChipType = kTypeCore;
    Hang(*file, 480, 481, kDirEast);
    Hang(*file, 481, 482, kDirEast);
    Hang(*file, 481, 512, kDirSouth, kTypeWheel);
    (*file)[481].AddChild(512, kDirSouth);
    (*file)[482].AddChild(481, kDirWest);
    ed = MakeEditor(counts); // a new editor: the core alone, no tree
    ed->ReplaceMap(*file);

    Use(*ed, kToolCopy, 481);
    QCOMPARE(ed->Buffer()[481].ChipType, kTypeChip);
    QCOMPARE(ed->Buffer()[482].ChipType, kTypeChip);
    QCOMPARE(ed->Buffer()[512].ChipType, kTypeWheel);
    QCOMPARE(ListedBy(ed->Buffer(), 481), 0);
    QCOMPARE(ListedBy(ed->Buffer(), 512), 1);

    Use(*ed, kToolPaste, 418);
    QCOMPARE(ed->Map()[418].ChipType, kTypeChip);
    QCOMPARE(ed->Map()[419].ChipType, kTypeChip);
    QCOMPARE(ed->Map()[449].ChipType, kTypeWheel);
    QCOMPARE(UsedSlots(ed->Map()[418]), (std::vector<Slot>{{419, kDirEast}, {449, kDirSouth}}));

    Use(*ed, kTypeChip, 482);
    Use(*ed, kToolLink, 481);
    ClickMap(*ed, 483); // 482 lies below 481: refused, and the search ends
    QCOMPARE(ed->LinkFrom(), int16_t{481});

    counts.clear();
    Use(*ed, kToolDelete, 481);
    for (int16_t m : {481, 482, 512}) {
        QVERIFY(!IsChipType(ed->Map()[m].ChipType));
    }
    QVERIFY(counts.viewMap > 0);
}

void TestChipClick::pasteUnderOldParentListsRootOnce_data() {
    QTest::addColumn<int>("root");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("dir");
    QTest::newRow("cut, pasted on its own cell's marker") << 481 << int{kToolCut} << 481 << 0;
    QTest::newRow("cut, pasted on another marker") << 481 << int{kToolCut} << 511 << 2;
    QTest::newRow("copied, pasted on another marker") << 479 << int{kToolCopy} << 449 << 3;
}

void TestChipClick::pasteUnderOldParentListsRootOnce() {
    QFETCH(int, root);
    QFETCH(int, tool);
    QFETCH(int, marker);
    QFETCH(int, dir);
    Use(*ed, static_cast<int16_t>(tool), static_cast<int16_t>(root));
    QCOMPARE(ed->CurChip(), kCoreCell);
    Use(*ed, kToolPaste, static_cast<int16_t>(marker));
    const ChipStat& core = ed->Map()[480];
    QCOMPARE(ListedBy(ed->Map(), static_cast<int16_t>(marker)), 1);
    QCOMPARE(core.GetChildVal(core.ChildNum), marker);
    QCOMPARE(core.GetChildVec(core.ChildNum), dir);
    QCOMPARE(ed->Map()[marker].Mother, kCoreCell);
    // A cut root is gone from its cell; a copied one stays its parent's child.
    if (marker != root) {
        QCOMPARE(ListedBy(ed->Map(), static_cast<int16_t>(root)), tool == kToolCopy ? 1 : 0);
    }
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::parentRepairKeepsSibling() {
    // P at 385 holds a west child in slot 0 and an east child in slot 1; moved two
    // cells east, the west child lands on the east child's old cell.
    ed = MakeEditor(counts); // a new editor: the core alone, no tree
    Use(*ed, kTypeChip, 385);
    Use(*ed, kTypeJet, 384);
    Use(*ed, kTypeJet, 385);
    ClickMap(*ed, 386);
    Use(*ed, kToolCut, 385);
    Use(*ed, kToolPaste, 387);
    QCOMPARE(UsedSlots(ed->Map()[387]), (std::vector<Slot>{{386, kDirWest}, {388, kDirEast}}));
    QCOMPARE(ed->Map()[386].Mother, int16_t{387});
    QCOMPARE(ed->Map()[388].Mother, int16_t{387});
    QCOMPARE(ed->Map()[386].ChipType, kTypeJet);
    QCOMPARE(ed->Map()[388].ChipType, kTypeJet);
    QCOMPARE(Unsound(*ed), QString());
}

// The copied root's old parent was deleted with it, and the paste puts a
// descendant on the parent's emptied cell: that cell takes the pasted record,
// and only the pasted root lists it.
void TestChipClick::pasteCoversTheOldParentsCell() {
    HookCounts hooks;
    auto e = MakeEditor(hooks);
    Use(*e, kTypeChip, 481);   // A east of the core
    Use(*e, kTypeWheel, 512);  // W south of A
    Use(*e, kTypeJet, 543);    // J south of W
    Use(*e, kToolCopy, 512);   // W and J; W's parent is A
    Use(*e, kToolDelete, 481); // A, W and J leave the map
    Use(*e, kToolPaste, 450);  // W on 450, J on A's old cell
    QCOMPARE(e->Map()[450].ChipType, kTypeWheel);
    QCOMPARE(e->Map()[481].ChipType, kTypeJet);
    QCOMPARE(UsedSlots(e->Map()[450]), (std::vector<Slot>{{481, kDirSouth}}));
    QVERIFY(UsedSlots(e->Map()[481]).empty());
    QCOMPARE(e->Map()[481].Mother, int16_t{450});
    QCOMPARE(ListedBy(e->Map(), 481), 1);
    QCOMPARE(ListedBy(e->Map(), 450), 0);
    QCOMPARE(e->Map()[512].ChipType, kTypeEmpty);
    QCOMPARE(e->Map()[543].ChipType, kTypeEmpty);
    QCOMPARE(e->CurChip(), int16_t{450});
    QCOMPARE(Unsound(*e), QString());
}

void TestChipClick::pasteWritesAllOrNothing_data() {
    QTest::addColumn<EditorSteps>("copy"); // on the default tree
    QTest::addColumn<int>("target");
    QTest::newRow("a descendant would cover a chip") // W would land on J
        << EditorSteps([](Editor& e) { Use(e, kToolCopy, 481); }) << 448;
    QTest::newRow("a descendant would leave the view's columns") // a Trim in column 21
        << EditorSteps([](Editor& e) {
               Use(e, kTypeTrim, 481);
               ClickMap(e, 482);
               Use(e, kToolCopy, 481);
           })
        << 423;
    QTest::newRow("a descendant would leave the map") // a chip in row -1
        << EditorSteps([](Editor& e) {
               Use(e, kTypeTrim, 479);
               ClickMap(e, 448);
               Use(e, kToolCopy, 479);
               e.V_Change(1);
           })
        << 15;
}

void TestChipClick::pasteWritesAllOrNothing() {
    QFETCH(EditorSteps, copy);
    QFETCH(int, target);
    copy(*ed);
    const auto buffer = std::make_unique<ChipMap>(ed->Buffer());
    const int16_t base = ed->BufferBase();
    const int16_t cur = ed->CurChip();
    ed->Command1_Click(kToolPaste);
    const auto before = std::make_unique<ChipMap>(ed->Map());
    QVERIFY(ed->PasteRefusal(static_cast<int16_t>(target)) != ClickRefusal::None);
    ClickMap(*ed, static_cast<int16_t>(target));
    QVERIFY(ed->Map() == *before);
    QVERIFY(ed->UndoMap() == *before);
    QCOMPARE(ed->SelTool(), kToolPaste);
    QCOMPARE(ed->CurChip(), cur);
    QCOMPARE(ed->BufferBase(), base);
    QVERIFY(ed->Buffer() == *buffer);
    QVERIFY(!ed->PutBuffer(static_cast<int16_t>(target)));
    QVERIFY(ed->Map() == *before);
}

void TestChipClick::markersOfNonChipActAsEmptyCells_data() {
    QTest::addColumn<int>("tool");
    QTest::newRow("a chip kind places an unattached chip") << int{kTypeRudder};
    QTest::newRow("Paste pastes as on an empty cell") << int{kToolPaste};
}

void TestChipClick::markersOfNonChipActAsEmptyCells() {
    QFETCH(int, tool);
    ed = MakeEditor(counts);   // a new editor: the core alone, no tree
    Use(*ed, kTypeWheel, 420); // an unattached chip in the buffer
    Use(*ed, kToolCopy, 420);
    auto file = EmptyMap(); // a file whose centre holds no chip: the empty core cell is current
    ed->ReplaceMap(*file);
    QCOMPARE(ed->CurChip(), kCoreCell);
    QCOMPARE(ed->Map()[449].ChipType, kTypeMarkerNorth);
    Use(*ed, static_cast<int16_t>(tool), 449);
    QCOMPARE(ed->CurChip(), int16_t{449});
    QVERIFY(IsChipType(ed->Map()[449].ChipType));
    QCOMPARE(ed->Map()[449].Mother, int16_t{-1});
    QCOMPARE(ListedBy(ed->Map(), 449), 0);
    QVERIFY(UsedSlots(ed->Map()[480]).empty());
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::linkToCellThatLostItsChipIsRefused() {
    Use(*ed, kToolLink, 512);
    // An opened file keeps the pick; in it the picked cell holds nothing and the
    // current core cell holds no chip either.
    auto file = EmptyMap();
    (*file)[420].ChipType = kTypeChip;
    ed->ReplaceMap(*file);
    QCOMPARE(ed->LinkFrom(), int16_t{512});
    const auto before = std::make_unique<ChipMap>(ed->Map());
    ClickMap(*ed, 449);
    QVERIFY(ed->Map() == *before);
    QCOMPARE(ed->LinkFrom(), int16_t{512});

    // A chip picked on the new map is still not hung below the empty core cell.
    Use(*ed, kToolLink, 420);
    ClickMap(*ed, 449);
    QVERIFY(ed->Map() == *before);
    QCOMPARE(ed->LinkFrom(), int16_t{420});
    QCOMPARE(ed->SelTool(), kToolLink);
}

void TestChipClick::cutPlaceholderIsConsumed_data() {
    QTest::addColumn<EditorSteps>("fill"); // after A at 481 has been cut
    QTest::addColumn<int>("listed");       // slots naming 481 afterwards
    QTest::newRow("a chip added on the cut cell's marker")
        << EditorSteps([](Editor& e) { Use(e, kTypeFrame, 481); }) << 1;
    QTest::newRow("a chip placed on the cut cell") << EditorSteps([](Editor& e) {
        Use(e, kTypeFrame, 479); // select J: 481 is empty
        ClickMap(e, 481);
    }) << 0;
    QTest::newRow("another subtree pasted on the cut cell") << EditorSteps([](Editor& e) {
        Use(e, kToolCopy, 479);
        Use(e, kToolPaste, 481);
    }) << 1;
}

void TestChipClick::cutPlaceholderIsConsumed() {
    QFETCH(EditorSteps, fill);
    QFETCH(int, listed);
    Use(*ed, kToolCut, 481); // the core's slot 0 still names 481
    fill(*ed);
    QVERIFY(IsChipType(ed->Map()[481].ChipType));
    QCOMPARE(ed->Map()[480].GetChildVal(0), int16_t{-1});
    QCOMPARE(ListedBy(ed->Map(), 481), listed);
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::copyCarriesChipsOnly() {
    Use(*ed, kToolCut, 512); // A's slot keeps naming the emptied 512
    QCOMPARE(UsedSlots(ed->Map()[481]), (std::vector<Slot>{{512, kDirSouth}}));
    Use(*ed, kToolCopy, 481);
    QVERIFY(UsedSlots(ed->Buffer()[481]).empty());
    QCOMPARE(ed->Buffer()[512].ChipType, kTypeEmpty);
    Use(*ed, kToolPaste, 420);
    QVERIFY(UsedSlots(ed->Map()[420]).empty());
    QVERIFY(!IsChipType(ed->Map()[451].ChipType));
    QCOMPARE(Unsound(*ed), QString());
}

void TestChipClick::fullChipTakesNoFurtherLink_data() {
    QTest::addColumn<int16_t>("tool");
    QTest::newRow("a chip kind") << kTypeChip;
    QTest::newRow("link") << kToolLink;
    QTest::newRow("paste") << kToolPaste;
}

// A core whose highest slot index is already 32767 (only a hand-made file brings
// one): a click that would add a link does nothing, so the map never holds a
// record that no file could store.
void TestChipClick::fullChipTakesNoFurtherLink() {
    QFETCH(int16_t, tool);
    ed = MakeEditor(counts); // a new editor: the core alone, no tree
    auto file = EmptyMap();
    (*file)[480].ChipType = kTypeCore;
    (*file)[480].ChildNum = INT16_MAX;
    (*file)[480].InitChildStat();
    (*file)[482].ChipType = kTypeJet; // unattached, for the link and the copy
    ed->ReplaceMap(*file);
    if (tool == kToolLink) {
        Use(*ed, kToolLink, 482);
    } else if (tool == kToolPaste) {
        Use(*ed, kToolCopy, 482);
    }
    ed->Command1_Click(tool);
    ed->Pick(tool == kToolLink ? int16_t{482} : int16_t{-1});
    const auto before = std::make_unique<ChipMap>(ed->Map());
    ClickMap(*ed, 481);
    QVERIFY(ed->Map() == *before);
    QCOMPARE(ed->CurChip(), kCoreCell);
}

QTEST_APPLESS_MAIN(TestChipClick)
#include "test_chip_click.moc"
