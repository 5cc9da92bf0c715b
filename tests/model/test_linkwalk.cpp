// SPDX-License-Identifier: GPL-3.0-or-later
// The one walk over link slots: depth first in slot order, and each cell
// entered once on any map, however its links loop.
#include "TestMaps.h"
#include "model/LinkWalk.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

// Writes down everything the walk reports.
struct Recorder {
    // WalkLinks calls Enter, Leave and Skip on this object by name. A Follows member is optional,
    // as OnlyChips shows.
    QList<int> entered;
    QList<int> left;
    QStringList skipped; // "parent/slot"
    QStringList steps;   // "cell parent/slot depth"
    // Each step is also written as "cell parent/slot depth" for the exact check in
    // stepsNameParentSlotAndDepth.
    void Enter(const LinkStep& s) {
        entered << s.cell;
        steps << QStringLiteral("%1 %2/%3 %4").arg(s.cell).arg(s.parent).arg(s.slot).arg(s.depth);
    }
    void Leave(const LinkStep& s) { left << s.cell; }
    void Skip(int16_t parent, int16_t slot) {
        skipped << QStringLiteral("%1/%2").arg(parent).arg(slot);
    }
};

} // namespace

class TestLinkWalk : public QObject {
    Q_OBJECT
  private slots:
    void eachCellOnceInSlotOrder_data();
    void eachCellOnceInSlotOrder();
    void stepsNameParentSlotAndDepth();
    void followsRefusesAChildAndItsSubtree();
    void enterStopsTheWalk();
    void rootOutsideTheMapEntersNothing();
};

// Entered cells come in depth-first order and left cells in the order their subtrees finish.
// Skipped slots are written as "parent/slot".
void TestLinkWalk::eachCellOnceInSlotOrder_data() {
    QTest::addColumn<MapEdit>("links"); // on a map of chips in cells 10 to 14
    QTest::addColumn<QList<int>>("entered");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<QStringList>("skipped");
    const auto row = [](const char* name, const MapEdit& links, const QList<int>& entered,
                        const QList<int>& left, const QStringList& skipped) {
        QTest::newRow(name) << links << entered << left << skipped;
    };

    // Slot order from 10 is 11, the emptied slot, then 12, and 11 holds 13. So cells are entered
    // 10, 11, 13, 12 and left 13, 11, 12, 10. The emptied slot is not reported as skipped.
    row("a tree with an emptied slot",
        [](ChipMap& m) {
            m[10].AddChild(11, kDirEast);
            m[10].AddChild(14, kDirNorth);
            m[10].AddChild(12, kDirSouth);
            m[10].SetChild(1, -1, -1);
            m[11].AddChild(13, kDirEast);
        },
        {10, 11, 13, 12}, {13, 11, 12, 10}, {});
    // Cell 10 is already entered, so its own slot 0 is skipped.
    row("own child", [](ChipMap& m) { m[10].AddChild(10, kDirEast); }, {10}, {10}, {"10/0"});
    row("cycle of three",
        [](ChipMap& m) {
            m[10].AddChild(11, kDirEast);
            m[11].AddChild(12, kDirEast);
            m[12].AddChild(10, kDirWest);
        },
        {10, 11, 12}, {12, 11, 10}, {"12/0"});
    // The first slot the walk meets enters the chip, deep below an earlier
    // sibling if need be; the later slot is passed over.
    row("listed by two parents",
        [](ChipMap& m) {
            m[10].AddChild(11, kDirEast);
            m[10].AddChild(12, kDirSouth);
            m[11].AddChild(12, kDirSouth);
        },
        {10, 11, 12}, {12, 11, 10}, {"10/1"});
    // The second slot naming an entered cell is skipped, even under the same parent.
    row("listed twice by one parent",
        [](ChipMap& m) {
            m[10].AddChild(11, kDirEast);
            m[10].AddChild(11, kDirEast);
        },
        {10, 11}, {11, 10}, {"10/1"});
    // 961 is one past the last cell and -7 is negative, so both slots are skipped; the in-map slot
    // after them is still followed.
    row("slots outside the map",
        [](ChipMap& m) {
            m[10].AddChild(961, kDirSouth);
            m[10].AddChild(-7, kDirSouth);
            m[10].AddChild(11, kDirEast);
        },
        {10, 11}, {11, 10}, {"10/0", "10/1"});
}

// A walk that runs to its end returns true.
void TestLinkWalk::eachCellOnceInSlotOrder() {
    QFETCH(MapEdit, links);
    QFETCH(QList<int>, entered);
    QFETCH(QList<int>, left);
    QFETCH(QStringList, skipped);
    auto map = EmptyMap();
    for (int16_t i = 10; i <= 14; ++i) {
        (*map)[i].ChipType = kTypeChip;
    }
    links(*map);
    Recorder rec;
    QVERIFY(WalkLinks(*map, 10, rec));
    QCOMPARE(rec.entered, entered);
    QCOMPARE(rec.left, left);
    QCOMPARE(rec.skipped, skipped);
}

// The root is reported with parent -1, slot -1 and depth 0. Since slot 0 of 480 was emptied, 449
// comes from slot 1.
void TestLinkWalk::stepsNameParentSlotAndDepth() {
    auto map = EmptyMap();
    Hang(*map, 480, 481, kDirEast);
    Hang(*map, 480, 449, kDirNorth);
    Hang(*map, 449, 418, kDirNorth);
    (*map)[480].SetChild(0, -1, -1);
    Recorder rec;
    WalkLinks(*map, 480, rec);
    QCOMPARE(rec.steps, (QStringList{"480 -1/-1 0", "449 480/1 1", "418 449/0 2"}));
}

// Follows returns false for the empty-type 481. Neither it nor its child 482 is entered, and its
// slot is reported as skipped.
void TestLinkWalk::followsRefusesAChildAndItsSubtree() {
    auto map = EmptyMap();
    Hang(*map, 480, 481, kDirEast, kTypeEmpty); // a cut chip's placeholder
    Hang(*map, 481, 482, kDirEast);
    Hang(*map, 480, 449, kDirNorth);
    struct OnlyChips : Recorder {
        const ChipMap* map;
        bool Follows(int16_t child) const { return IsChipType((*map)[child].ChipType); }
    } rec;
    rec.map = map.get();
    WalkLinks(*map, 480, rec);
    QCOMPARE(rec.entered, (QList<int>{480, 449}));
    QCOMPARE(rec.skipped, QStringList{"480/0"});
}

// An Enter that returns false stops the walk at once. WalkLinks then returns false, and 449 is
// never entered.
void TestLinkWalk::enterStopsTheWalk() {
    auto map = EmptyMap();
    Hang(*map, 480, 481, kDirEast);
    Hang(*map, 481, 482, kDirEast);
    Hang(*map, 480, 449, kDirNorth);
    QList<int> entered;
    const bool done = WalkLinks(*map, 480, [&](const LinkStep& s) {
        entered << s.cell;
        return s.cell != 481;
    });
    QVERIFY(!done);
    QCOMPARE(entered, (QList<int>{480, 481}));
    QVERIFY(WalkLinks(*map, 480, [](const LinkStep&) { return true; }));
}

// Roots outside 0 to 960 enter nothing, and the walk still counts as finished.
void TestLinkWalk::rootOutsideTheMapEntersNothing() {
    auto map = EmptyMap();
    for (int16_t root : {int16_t{-1}, int16_t{961}}) {
        Recorder rec;
        QVERIFY(WalkLinks(*map, root, rec));
        QVERIFY(rec.entered.isEmpty());
    }
}

// No QApplication is created for these tests.
QTEST_APPLESS_MAIN(TestLinkWalk)
#include "test_linkwalk.moc"
