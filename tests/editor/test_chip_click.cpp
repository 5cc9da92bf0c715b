// Clicks on view cells: the decision table of every tool on every kind of cell,
// the copy buffer and paste, and the places where an edit could break the tree.
#include "EditorFixture.h"

#include <QtTest>

using namespace qve;
using namespace qve::test;

class ChipClickTest : public QObject {
    Q_OBJECT
  private slots:
    void decisionTable_data();
    void decisionTable();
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
};

// ---------------------------------------------------------------------------
// The decision table, on the default tree with the core current.

void ChipClickTest::decisionTable_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("picked"); // LinkFrom set after choosing the tool
    QTest::addColumn<int>("buffer"); // root copied into the buffer first, -1 none
    QTest::addColumn<bool>("changes");
    QTest::addColumn<int>("selTool");
    QTest::addColumn<int>("linkFrom");
    QTest::addColumn<int>("curChip");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<int>("bufferBase");

    // clang-format off
    for (int t : {kToolDelete, kToolLink, kToolCopy, kToolCut}) {
        QTest::addRow("chip in view cell 60, tool %d", t)
            << 481 << 12 << t << 479 << -1 << false << t << 479 << 480 << 0 << -1;
    }
    QTest::newRow("chip, Delete")     << 481 << 11 << 10 << -1  << -1 << true  << 0  << -1  << 480 << 11 << -1;
    QTest::newRow("core scrolled, Delete") << 480 << 12 << 10 << -1 << -1 << true << 0 << -1 << 480 << 10 << -1;
    QTest::newRow("chip, Link")       << 481 << 11 << 11 << -1  << -1 << false << 11 << 481 << 480 << 0  << -1;
    QTest::newRow("chip, Copy")       << 481 << 11 << 12 << -1  << -1 << false << 0  << -1  << 480 << 0  << 481;
    QTest::newRow("chip, Cut")        << 481 << 11 << 13 << -1  << -1 << true  << 0  << -1  << 480 << 11 << 481;
    QTest::newRow("chip, chip kind")  << 481 << 11 << 2  << 479 << -1 << true  << 2  << -1  << 481 << 0  << -1;
    QTest::newRow("chip, Paste")      << 481 << 11 << 14 << 479 << -1 << true  << 14 << -1  << 481 << 0  << -1;
    QTest::newRow("marker, Delete")   << 449 << 11 << 10 << 479 << -1 << false << 10 << 479 << 480 << 14 << -1;
    QTest::newRow("marker, Link, picked") << 449 << 11 << 11 << 512 << -1 << true << 0 << -1 << 512 << 10 << -1;
    QTest::newRow("marker, Link, none picked") << 449 << 11 << 11 << -1 << -1 << false << 11 << -1 << 480 << 14 << -1;
    QTest::newRow("marker, Copy")     << 449 << 11 << 12 << 479 << -1 << false << 12 << 479 << 480 << 14 << -1;
    QTest::newRow("marker, Cut")      << 449 << 11 << 13 << 479 << -1 << false << 13 << 479 << 480 << 14 << -1;
    QTest::newRow("marker, Paste, empty buffer") << 449 << 11 << 14 << 479 << -1 << false << 14 << 479 << 480 << 14 << -1;
    QTest::newRow("marker, Paste")    << 449 << 11 << 14 << -1  << 479 << true  << 0  << -1  << 449 << 5  << 479;
    QTest::newRow("marker, chip kind") << 449 << 11 << 7 << 479 << -1 << true  << 7  << -1  << 449 << 7  << -1;
    for (int t : {kToolDelete, kToolLink, kToolCopy, kToolCut}) {
        QTest::addRow("empty, tool %d", t)
            << 420 << 11 << t << 479 << -1 << false << t << 479 << 480 << 10 << -1;
    }
    QTest::newRow("empty, Paste, empty buffer") << 420 << 11 << 14 << 479 << -1 << false << 14 << 479 << 480 << 10 << -1;
    QTest::newRow("empty, Paste")     << 420 << 11 << 14 << -1  << 479 << true  << 0  << -1  << 420 << 5  << 479;
    QTest::newRow("empty, chip kind") << 420 << 11 << 3  << 479 << -1 << true  << 3  << -1  << 420 << 3  << -1;
    // clang-format on
}

void ChipClickTest::decisionTable() {
    QFETCH(int, cell);
    QFETCH(int, h);
    QFETCH(int, tool);
    QFETCH(int, picked);
    QFETCH(int, buffer);
    QFETCH(bool, changes);
    QFETCH(int, selTool);
    QFETCH(int, linkFrom);
    QFETCH(int, curChip);
    QFETCH(int, typeAfter);
    QFETCH(int, bufferBase);

    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    if (buffer >= 0) {
        ed->FillBuffer(static_cast<int16_t>(buffer));
    }
    ed->Command1_Click(static_cast<int16_t>(tool));
    ed->LinkFrom = static_cast<int16_t>(picked);
    ed->H = static_cast<int16_t>(h);
    const ChipMap before = ed->MapChip;
    counts.clear();

    ClickMap(*ed, static_cast<int16_t>(cell));

    QVERIFY(ed->UndoChip == before);
    QCOMPARE(ed->MapChip == before, !changes);
    QCOMPARE(ed->SelTool, selTool);
    QCOMPARE(ed->LinkFrom, linkFrom);
    QCOMPARE(ed->CurChip, curChip);
    QCOMPARE(ed->MapChip[cell].ChipType, typeAfter);
    QCOMPARE(ed->BufferBase, bufferBase);
    QVERIFY2(Unsound(*ed).isEmpty(), qPrintable(Unsound(*ed)));
    const bool resets = selTool == 0 && tool >= kToolDelete;
    QCOMPARE(counts.tools, resets ? std::vector<int16_t>{0} : std::vector<int16_t>{});
    // Only a completed Copy redraws without changing the map.
    const bool copied = tool == kToolCopy && bufferBase != -1;
    if (!changes && !copied) {
        QCOMPARE(counts.viewMap, 0);
        QCOMPARE(counts.viewInfo, 0);
    } else {
        QVERIFY(counts.viewMap > 0);
        QVERIFY(counts.viewInfo > 0);
    }
}

void ChipClickTest::addOnMarkerAppendsSlotAndMovesMarkers() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed); // the core lists A (east) and J (west)
    Use(*ed, kTypeTrimf, 511);
    const ChipStat& core = ed->MapChip[480];
    QCOMPARE(core.ChildNum, int16_t{2});
    QCOMPARE(core.GetChildVal(2), int16_t{511});
    QCOMPARE(core.GetChildVec(2), kDirSouth);
    QCOMPARE(ed->MapChip[511].ChipType, kTypeTrimf);
    QCOMPARE(ed->MapChip[511].Mother, kCoreCell);
    QCOMPARE(ed->MapChip[511].Color, -1.0);
    QCOMPARE(ed->CurChip, int16_t{511});
    QCOMPARE(ed->MapChip[449].ChipType, kTypeEmpty); // the core's old marker
    QCOMPARE(ed->MapChip[542].ChipType, kTypeMarkerSouth);
    QCOMPARE(ed->SelTool, kTypeTrimf); // a chip kind stays selected
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::deleteUnlinksAndEmptiesSubtree() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    ed->LinkFrom = 479;
    counts.clear();
    Use(*ed, kToolDelete, 481);
    QCOMPARE(ed->MapChip[480].GetChildVal(0), int16_t{-1});
    QCOMPARE(ed->MapChip[480].GetChildVec(0), int16_t{-1});
    QCOMPARE(ed->MapChip[480].GetChildVal(1), int16_t{479});
    QCOMPARE(ed->MapChip[481].ChipType, kTypeMarkerEast);
    QCOMPARE(ed->MapChip[512].ChipType, kTypeEmpty);
    QVERIFY(ed->MapChip[512] == ed->MapChip[600]);
    QCOMPARE(ed->CurChip, kCoreCell);
    QCOMPARE(counts.tools, (std::vector<int16_t>{kToolDelete, 0}));
    // Two deleted chips, two marker updates.
    QCOMPARE(counts.viewMap, 4);
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::linkMovesChipUnderCurrent_data() {
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("oldParent");
    QTest::newRow("a grandchild hung on the core") << 512 << 449 << 481;
    QTest::newRow("a child of the current chip again") << 479 << 449 << 480;
}

void ChipClickTest::linkMovesChipUnderCurrent() {
    QFETCH(int, picked);
    QFETCH(int, marker);
    QFETCH(int, oldParent);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    const auto kind = ed->MapChip[picked].ChipType;
    Use(*ed, kToolLink, static_cast<int16_t>(picked));
    QCOMPARE(ed->LinkFrom, picked);
    ClickMap(*ed, static_cast<int16_t>(marker));
    const auto dir = static_cast<int16_t>(ed->UndoChip[marker].ChipType - kTypeMarkerEast);
    QCOMPARE(ListedBy(ed->MapChip, static_cast<int16_t>(picked)), 1);
    const ChipStat& core = ed->MapChip[480];
    QCOMPARE(core.GetChildVal(core.ChildNum), picked);
    QCOMPARE(core.GetChildVec(core.ChildNum), dir);
    if (oldParent != 480) {
        for (const Slot& s : UsedSlots(ed->MapChip[oldParent])) {
            QVERIFY(s.child != picked);
        }
    }
    QCOMPARE(ed->MapChip[picked].Mother, kCoreCell);
    QCOMPARE(ed->MapChip[picked].ChipType, kind); // it has not moved
    QCOMPARE(ed->CurChip, picked);
    QCOMPARE(ed->SelTool, int16_t{0});
    QCOMPARE(ed->LinkFrom, int16_t{-1});
    QVERIFY(Unsound(*ed).isEmpty());
}

// ---------------------------------------------------------------------------
// Copy buffer and paste.

void ChipClickTest::cutThenPasteOnEmptyCellKeepsParentSide() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCut, 481);
    QCOMPARE(ed->MapChip[480].GetChildVal(0), int16_t{481}); // the placeholder
    Use(*ed, kToolPaste, 420);
    QCOMPARE(ed->MapChip[480].GetChildVal(0), int16_t{420});
    QCOMPARE(ed->MapChip[480].GetChildVec(0), kDirEast);
    QCOMPARE(ed->MapChip[420].ChipType, kTypeChip);
    QCOMPARE(ed->MapChip[420].Mother, kCoreCell);
    QCOMPARE(UsedSlots(ed->MapChip[420]), (std::vector<Slot>{{451, kDirSouth}}));
    QCOMPARE(ed->MapChip[451].ChipType, kTypeWheel);
    QCOMPARE(ed->MapChip[451].Mother, int16_t{420});
    QCOMPARE(ed->CurChip, int16_t{420});
    QCOMPARE(ed->SelTool, int16_t{0});
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::cutThenPasteOnSameCellRestores() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    const ChipMap tree = ed->MapChip;
    Use(*ed, kToolCut, 481);
    Use(*ed, kTypeChip, 479); // select J: 481 is an empty cell again
    Use(*ed, kToolPaste, 481);
    QCOMPARE(ed->CurChip, int16_t{481});
    for (int16_t m : {480, 481, 512, 479}) {
        QVERIFY(ed->MapChip[m] == tree[m]);
    }
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::copyThenPasteUnderAnotherChip() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    ed->MapChip[512].Angle = 12.5;
    Use(*ed, kToolCopy, 512);
    QCOMPARE(ed->CurChip, kCoreCell); // Copy does not move the current chip
    Use(*ed, kTypeChip, 479);
    Use(*ed, kToolPaste, 478); // J's west marker
    QCOMPARE(UsedSlots(ed->MapChip[479]), (std::vector<Slot>{{478, kDirWest}}));
    QCOMPARE(ed->MapChip[478].ChipType, kTypeWheel);
    QCOMPARE(ed->MapChip[478].Angle, 12.5);
    QCOMPARE(ed->MapChip[478].Mother, int16_t{479});
    // The copied chip stays, still naming A as its parent, but A lists it no more.
    QCOMPARE(ed->MapChip[512].ChipType, kTypeWheel);
    QCOMPARE(ed->MapChip[512].Mother, int16_t{481});
    QVERIFY(UsedSlots(ed->MapChip[481]).empty());
    QCOMPARE(ed->CurChip, int16_t{478});
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::copyThenPasteOnEmptyThenAgain() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCopy, 512);
    Use(*ed, kToolPaste, 420);
    QCOMPARE(UsedSlots(ed->MapChip[481]), (std::vector<Slot>{{420, kDirSouth}}));
    QCOMPARE(ed->MapChip[420].Mother, int16_t{481});
    QCOMPARE(ListedBy(ed->MapChip, 512), 0);

    const std::vector<Slot> aSlots = UsedSlots(ed->MapChip[481]);
    Use(*ed, kToolPaste, 422);
    QCOMPARE(ed->MapChip[422].ChipType, kTypeWheel);
    QCOMPARE(ed->MapChip[422].Mother, int16_t{481});
    QCOMPARE(ListedBy(ed->MapChip, 422), 0);
    QCOMPARE(UsedSlots(ed->MapChip[481]), aSlots);
    QCOMPARE(ed->BufferBase, int16_t{512});
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::cutUndoPasteGivesSubtreeTwice() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCut, 481);
    ed->undo_Click();
    QCOMPARE(ed->MapChip[481].ChipType, kTypeChip);
    Use(*ed, kToolPaste, 420);
    QCOMPARE(ed->MapChip[481].ChipType, kTypeChip);
    QCOMPARE(ed->MapChip[512].ChipType, kTypeWheel);
    QCOMPARE(ed->MapChip[420].ChipType, kTypeChip);
    QCOMPARE(ed->MapChip[451].ChipType, kTypeWheel);
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::pasteReachesRowsOutsideView() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    // A chain of five chips north of the core, rows 14 up to 10.
    for (int16_t m = 449; m >= 325; m = static_cast<int16_t>(m - 31)) {
        Use(*ed, kTypeChip, m);
    }
    Use(*ed, kToolCopy, 449);
    Use(*ed, kToolPaste, 360); // row 11: the chain reaches up to row 7
    for (int16_t m = 360; m >= 236; m = static_cast<int16_t>(m - 31)) {
        QCOMPARE(ed->MapChip[m].ChipType, kTypeChip);
    }
    QVERIFY(!ed->IsVisible(236));
    QCOMPARE(UsedSlots(ed->MapChip[267]), (std::vector<Slot>{{236, kDirNorth}}));
    QVERIFY(Unsound(*ed).isEmpty());
}

// ---------------------------------------------------------------------------
// Where the tree could break.

void ChipClickTest::linkThatWouldMakeCycleIsRefused_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("marker");
    QTest::newRow("the current chip itself") << 481 << 481 << 482;
    QTest::newRow("the current chip's parent") << 481 << 480 << 482;
    QTest::newRow("the current chip's grandparent") << 512 << 480 << 513;
}

void ChipClickTest::linkThatWouldMakeCycleIsRefused() {
    QFETCH(int, current);
    QFETCH(int, picked);
    QFETCH(int, marker);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    ed->V = 12; // the core leaves the protected middle cell
    Use(*ed, kTypeChip, static_cast<int16_t>(current));
    Use(*ed, kToolLink, static_cast<int16_t>(picked));
    QCOMPARE(ed->LinkFrom, picked);
    const ChipMap before = ed->MapChip;
    ClickMap(*ed, static_cast<int16_t>(marker));
    QVERIFY(ed->MapChip == before);
    QVERIFY(ed->UndoChip == before);
    QCOMPARE(ed->LinkFrom, picked);
    QCOMPARE(ed->SelTool, kToolLink);
    QCOMPARE(ed->CurChip, current);
}

void ChipClickTest::walksEndOnDamagedMap() {
    // A file may bring links that loop (481 -> 482 -> 481) and a chip listed twice.
    ChipMap file;
    InitMap(file);
    file[480].ChipType = kTypeCore;
    file[480].AddChild(481, kDirEast);
    file[481].ChipType = kTypeChip;
    file[481].Mother = 480;
    file[481].AddChild(482, kDirEast);
    file[481].AddChild(512, kDirSouth);
    file[481].AddChild(512, kDirSouth);
    file[482].ChipType = kTypeChip;
    file[482].Mother = 481;
    file[482].AddChild(481, kDirWest);
    file[512].ChipType = kTypeWheel;
    file[512].Mother = 481;
    HookCounts counts;
    auto ed = MakeEditor(counts);
    ed->ReplaceMap(file);

    Use(*ed, kToolCopy, 481);
    QCOMPARE(ed->BufferChip[481].ChipType, kTypeChip);
    QCOMPARE(ed->BufferChip[482].ChipType, kTypeChip);
    QCOMPARE(ed->BufferChip[512].ChipType, kTypeWheel);
    QCOMPARE(ListedBy(ed->BufferChip, 481), 0);
    QCOMPARE(ListedBy(ed->BufferChip, 512), 1);

    Use(*ed, kToolPaste, 418);
    QCOMPARE(ed->MapChip[418].ChipType, kTypeChip);
    QCOMPARE(ed->MapChip[419].ChipType, kTypeChip);
    QCOMPARE(ed->MapChip[449].ChipType, kTypeWheel);
    QCOMPARE(UsedSlots(ed->MapChip[418]), (std::vector<Slot>{{419, kDirEast}, {449, kDirSouth}}));

    Use(*ed, kTypeChip, 482);
    Use(*ed, kToolLink, 481);
    ClickMap(*ed, 483); // 482 lies below 481: refused, and the search ends
    QCOMPARE(ed->LinkFrom, int16_t{481});

    counts.clear();
    Use(*ed, kToolDelete, 481);
    for (int16_t m : {481, 482, 512}) {
        QVERIFY(!IsChipType(ed->MapChip[m].ChipType));
    }
    QCOMPARE(counts.viewMap, 3 + 2);
}

void ChipClickTest::pasteUnderOldParentListsRootOnce_data() {
    QTest::addColumn<int>("root");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("dir");
    QTest::newRow("cut, pasted on its own cell's marker") << 481 << int{kToolCut} << 481 << 0;
    QTest::newRow("cut, pasted on another marker") << 481 << int{kToolCut} << 511 << 2;
    QTest::newRow("copied, pasted on another marker") << 479 << int{kToolCopy} << 449 << 3;
}

void ChipClickTest::pasteUnderOldParentListsRootOnce() {
    QFETCH(int, root);
    QFETCH(int, tool);
    QFETCH(int, marker);
    QFETCH(int, dir);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, static_cast<int16_t>(tool), static_cast<int16_t>(root));
    QCOMPARE(ed->CurChip, kCoreCell);
    Use(*ed, kToolPaste, static_cast<int16_t>(marker));
    const ChipStat& core = ed->MapChip[480];
    QCOMPARE(ListedBy(ed->MapChip, static_cast<int16_t>(marker)), 1);
    QCOMPARE(core.GetChildVal(core.ChildNum), marker);
    QCOMPARE(core.GetChildVec(core.ChildNum), dir);
    QCOMPARE(ed->MapChip[marker].Mother, kCoreCell);
    if (marker != root) {
        QCOMPARE(ListedBy(ed->MapChip, static_cast<int16_t>(root)), 0);
    }
    QVERIFY2(Unsound(*ed).isEmpty(), qPrintable(Unsound(*ed)));
}

void ChipClickTest::parentRepairKeepsSibling() {
    // P at 385 holds a west child in slot 0 and an east child in slot 1; moved two
    // cells east, the west child lands on the east child's old cell.
    HookCounts counts;
    auto ed = MakeEditor(counts);
    Use(*ed, kTypeChip, 385);
    Use(*ed, kTypeJet, 384);
    Use(*ed, kTypeJet, 385);
    ClickMap(*ed, 386);
    Use(*ed, kToolCut, 385);
    Use(*ed, kToolPaste, 387);
    QCOMPARE(UsedSlots(ed->MapChip[387]), (std::vector<Slot>{{386, kDirWest}, {388, kDirEast}}));
    QCOMPARE(ed->MapChip[386].Mother, int16_t{387});
    QCOMPARE(ed->MapChip[388].Mother, int16_t{387});
    QCOMPARE(ed->MapChip[386].ChipType, kTypeJet);
    QCOMPARE(ed->MapChip[388].ChipType, kTypeJet);
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::pasteWritesAllOrNothing_data() {
    QTest::addColumn<int>("case_");
    QTest::newRow("a descendant would cover a chip") << 0;
    QTest::newRow("a descendant would leave the view's columns") << 1;
    QTest::newRow("a descendant would leave the map") << 2;
}

void ChipClickTest::pasteWritesAllOrNothing() {
    QFETCH(int, case_);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    int16_t target = 0;
    switch (case_) {
    case 0: // A with W south, its root on 448: W would land on J
        Use(*ed, kToolCopy, 481);
        target = 448;
        break;
    case 1: // A with a Trim east, its root in column 20: the Trim in column 21
        Use(*ed, kTypeTrim, 481);
        ClickMap(*ed, 482);
        Use(*ed, kToolCopy, 481);
        target = 423;
        break;
    default: // J with a chip north, its root in row 0: the chip in row -1
        Use(*ed, kTypeTrim, 479);
        ClickMap(*ed, 448);
        Use(*ed, kToolCopy, 479);
        ed->V = 1;
        target = 15;
        break;
    }
    const ChipMap buffer = ed->BufferChip;
    const int16_t base = ed->BufferBase;
    const int16_t cur = ed->CurChip;
    ed->Command1_Click(kToolPaste);
    const ChipMap before = ed->MapChip;
    QVERIFY(!ed->CanPaste(target));
    ClickMap(*ed, target);
    QVERIFY(ed->MapChip == before);
    QVERIFY(ed->UndoChip == before);
    QCOMPARE(ed->SelTool, kToolPaste);
    QCOMPARE(ed->CurChip, cur);
    QCOMPARE(ed->BufferBase, base);
    QVERIFY(ed->BufferChip == buffer);
    ed->PutBuffer(target);
    QVERIFY(ed->MapChip == before);
}

void ChipClickTest::markersOfNonChipActAsEmptyCells_data() {
    QTest::addColumn<int>("tool");
    QTest::newRow("a chip kind places an unattached chip") << int{kTypeRudder};
    QTest::newRow("Paste pastes as on an empty cell") << int{kToolPaste};
}

void ChipClickTest::markersOfNonChipActAsEmptyCells() {
    QFETCH(int, tool);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    ed->V = 12;
    Use(*ed, kToolCut, 480); // the whole tree; the empty core cell is current
    QCOMPARE(ed->CurChip, kCoreCell);
    QCOMPARE(ed->MapChip[449].ChipType, kTypeMarkerNorth);
    Use(*ed, static_cast<int16_t>(tool), 449);
    QCOMPARE(ed->CurChip, int16_t{449});
    QVERIFY(IsChipType(ed->MapChip[449].ChipType));
    QCOMPARE(ed->MapChip[449].Mother, int16_t{-1});
    QCOMPARE(ListedBy(ed->MapChip, 449), 0);
    QVERIFY(UsedSlots(ed->MapChip[480]).empty());
    QVERIFY2(Unsound(*ed).isEmpty(), qPrintable(Unsound(*ed)));
}

void ChipClickTest::linkToCellThatLostItsChipIsRefused() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolLink, 512);
    // An opened file keeps the pick; in it the picked cell holds nothing and the
    // current core cell holds no chip either.
    ChipMap file;
    InitMap(file);
    file[420].ChipType = kTypeChip;
    ed->ReplaceMap(file);
    QCOMPARE(ed->LinkFrom, int16_t{512});
    const ChipMap before = ed->MapChip;
    ClickMap(*ed, 449);
    QVERIFY(ed->MapChip == before);
    QCOMPARE(ed->LinkFrom, int16_t{512});

    // A chip picked on the new map is still not hung below the empty core cell.
    Use(*ed, kToolLink, 420);
    ClickMap(*ed, 449);
    QVERIFY(ed->MapChip == before);
    QCOMPARE(ed->LinkFrom, int16_t{420});
    QCOMPARE(ed->SelTool, kToolLink);
}

void ChipClickTest::cutPlaceholderIsConsumed_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("a chip added on the cut cell's marker") << 0;
    QTest::newRow("a chip placed on the cut cell") << 1;
    QTest::newRow("another subtree pasted on the cut cell") << 2;
}

void ChipClickTest::cutPlaceholderIsConsumed() {
    QFETCH(int, how);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCut, 481); // the core's slot 0 still names 481
    int listed = 1;
    switch (how) {
    case 0:
        Use(*ed, kTypeFrame, 481);
        break;
    case 1:
        Use(*ed, kTypeFrame, 479); // select J: 481 is empty
        ClickMap(*ed, 481);
        listed = 0;
        break;
    default:
        Use(*ed, kToolCopy, 479);
        Use(*ed, kToolPaste, 481);
        break;
    }
    QVERIFY(IsChipType(ed->MapChip[481].ChipType));
    QCOMPARE(ed->MapChip[480].GetChildVal(0), int16_t{-1});
    QCOMPARE(ListedBy(ed->MapChip, 481), listed);
    QVERIFY2(Unsound(*ed).isEmpty(), qPrintable(Unsound(*ed)));
}

void ChipClickTest::copyCarriesChipsOnly() {
    HookCounts counts;
    auto ed = MakeEditor(counts);
    BuildTree(*ed);
    Use(*ed, kToolCut, 512); // A's slot keeps naming the emptied 512
    QCOMPARE(UsedSlots(ed->MapChip[481]), (std::vector<Slot>{{512, kDirSouth}}));
    Use(*ed, kToolCopy, 481);
    QVERIFY(UsedSlots(ed->BufferChip[481]).empty());
    QCOMPARE(ed->BufferChip[512].ChipType, kTypeEmpty);
    Use(*ed, kToolPaste, 420);
    QVERIFY(UsedSlots(ed->MapChip[420]).empty());
    QVERIFY(!IsChipType(ed->MapChip[451].ChipType));
    QVERIFY(Unsound(*ed).isEmpty());
}

void ChipClickTest::fullChipTakesNoFurtherLink_data() {
    QTest::addColumn<int16_t>("tool");
    QTest::newRow("a chip kind") << kTypeChip;
    QTest::newRow("link") << kToolLink;
    QTest::newRow("paste") << kToolPaste;
}

// A core whose highest slot index is already 32767 (only a hand-made file brings
// one): a click that would add a link does nothing, so the map never holds a
// record that no file could store.
void ChipClickTest::fullChipTakesNoFurtherLink() {
    QFETCH(int16_t, tool);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    ChipMap file;
    InitMap(file);
    file[480].ChipType = kTypeCore;
    file[480].ChildNum = INT16_MAX;
    file[480].InitChildStat();
    file[482].ChipType = kTypeJet; // unattached, for the link and the copy
    ed->ReplaceMap(file);
    if (tool == kToolLink) {
        Use(*ed, kToolLink, 482);
    } else if (tool == kToolPaste) {
        Use(*ed, kToolCopy, 482);
    }
    ed->Command1_Click(tool);
    ed->LinkFrom = tool == kToolLink ? int16_t{482} : int16_t{-1};
    const ChipMap before = ed->MapChip;
    ClickMap(*ed, 481);
    QVERIFY(ed->MapChip == before);
    QCOMPARE(ed->CurChip, kCoreCell);
}

QTEST_APPLESS_MAIN(ChipClickTest)
#include "test_chip_click.moc"
