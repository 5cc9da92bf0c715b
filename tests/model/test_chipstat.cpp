// SPDX-License-Identifier: GPL-3.0-or-later
// Link slots, deep copies and the deleting walk of the chip record.
#include "TestMaps.h"
#include "model/ChipStat.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {
// A record after Init: the state that every reset and every deleted chip must match.
ChipStat Fresh() {
    ChipStat c;
    c.Init();
    return c;
}

// Compares with operator== against a fresh record, so any field left over fails the check, slots
// and key values included.
bool ReadsAsInit(const ChipStat& c) {
    return c == Fresh();
}
} // namespace

class TestChipStat : public QObject {
    Q_OBJECT
  private slots:
    // A default-constructed record is all zero. Init sets exactly four fields.
    void newRecordIsZeroAndInitSetsFourFields() {
        ChipStat c;
        QCOMPARE(c.ChipType, 0);
        QCOMPARE(c.ChildNum, 0);
        QCOMPARE(c.Color, 0.0);
        c.Angle = 5;
        c.Init();
        QCOMPARE(c.ChipType, 10);
        QCOMPARE(c.Color, -1.0);
        QCOMPARE(c.ChildNum, -1);
        QCOMPARE(c.Mother, -1);
        QCOMPARE(c.Angle, 5.0); // Init touches nothing else
    }

    void addChildAppendsAndKeepsEmptySlots() {
        ChipStat c = Fresh();
        // ChildNum is the index of the last slot: -1 with no slots, 0 after the first AddChild.
        c.AddChild(481, 0);
        QCOMPARE(c.ChildNum, 0);
        QCOMPARE(c.GetChildVal(0), 481);
        QCOMPARE(c.GetChildVec(0), 0);
        c.AddChild(479, 1);
        c.AddChild(449, 3);
        // Emptying slot 1 leaves slot 2 in place, and the next AddChild goes after slot 2, into
        // slot 3.
        c.SetChild(1, -1, -1);
        c.AddChild(511, 2);
        QCOMPARE(c.ChildNum, 3);
        QCOMPARE(c.GetChildVal(0), 481);
        QCOMPARE(c.GetChildVal(1), -1);
        QCOMPARE(c.GetChildVec(1), -1);
        QCOMPARE(c.GetChildVal(2), 449);
        QCOMPARE(c.GetChildVec(2), 3);
        QCOMPARE(c.GetChildVal(3), 511);
        QCOMPARE(c.GetChildVec(3), 2);
    }

    // Reads outside 0 to ChildNum give -1, and SetChild outside that range changes nothing instead
    // of growing the list.
    void slotReadsOutsideTheSlotsAreHarmless() {
        ChipStat c = Fresh();
        QCOMPARE(c.GetChildVal(0), -1);
        c.SetChild(0, 5, 0); // no slot 0 yet: nothing happens
        QCOMPARE(c.ChildNum, -1);
        c.AddChild(5, 0);
        QCOMPARE(c.GetChildVal(1), -1);
        QCOMPARE(c.GetChildVal(-1), -1);
    }

    // SetChip copies every field, slots and key values included. Later writes to the copy leave
    // the source untouched.
    void setChipIsADeepCopy() {
        ChipStat src = Fresh();
        src.ChipType = 4;
        src.Angle = 1.5;
        src.MaxPower = 1000;
        src.Color = 255;
        src.Mother = 480;
        src.AddChild(5, 0);
        src.AddChild(-1, -1);
        src.AddChild(40, 2);
        src.SetKeyAngle(3, -32768);
        src.SetKeyPower(9, 32767);
        ChipStat dst = Fresh();
        dst.SetChip(src);
        QVERIFY(dst == src);
        QCOMPARE(dst.ChildNum, 2);
        QCOMPARE(dst.GetChildVal(1), -1);
        QCOMPARE(dst.GetChildVal(2), 40);
        QCOMPARE(dst.GetKeyAngle(3), -32768);
        QCOMPARE(dst.GetKeyPower(9), 32767);
        dst.SetChild(0, 99, 3);
        dst.SetKeyAngle(3, 7);
        QCOMPARE(src.GetChildVal(0), 5);
        QCOMPARE(src.GetKeyAngle(3), -32768);
    }

    // A record keeps a few slots inside itself and a long list on the heap; a
    // copy or a growth across that line must keep every slot in its place.
    void setChipCopiesShortAndLongSlotLists_data() {
        QTest::addColumn<int>("sourceSlots");
        QTest::addColumn<int>("sourceChildNum"); // above sourceSlots - 1: a hand-made record
        QTest::addColumn<int>("targetSlots");    // what the target held before
        QTest::newRow("none onto long") << 0 << -1 << 10;
        QTest::newRow("short onto long") << 3 << 2 << 10;
        QTest::newRow("six onto seven") << 6 << 5 << 7;
        QTest::newRow("seven onto six") << 7 << 6 << 6;
        QTest::newRow("long onto short") << 10 << 9 << 3;
        QTest::newRow("long onto long") << 40 << 39 << 12;
        QTest::newRow("short onto short") << 4 << 3 << 2;
        // A hand-set ChildNum of 8 with only two slots made. The copy must show slots 2 to 8 as
        // empty.
        QTest::newRow("count beyond the slots, padded across the line") << 2 << 8 << 1;
        QTest::newRow("count beyond the slots, long") << 8 << 12 << 0;
    }

    void setChipCopiesShortAndLongSlotLists() {
        QFETCH(int, sourceSlots);
        QFETCH(int, sourceChildNum);
        QFETCH(int, targetSlots);
        ChipStat src = Fresh();
        for (int s = 0; s < sourceSlots; ++s) {
            src.AddChild(int16_t(100 + s), int16_t(s % 4));
        }
        // ChildNum is written directly to make the hand-made records that the last two rows need.
        src.ChildNum = int16_t(sourceChildNum);
        ChipStat dst = Fresh();
        for (int s = 0; s < targetSlots; ++s) {
            dst.AddChild(int16_t(500 + s), 1);
        }
        dst.SetChip(src);
        QCOMPARE(dst.ChildNum, sourceChildNum);
        // Walks one past the last slot. For example, with 2 slots and ChildNum 8, slots 0 and 1
        // read 100 and 101, and slots 2 to 9 read -1, -1.
        for (int s = 0; s <= sourceChildNum + 1; ++s) {
            const bool copied = s < sourceSlots && s <= sourceChildNum;
            const bool padded = !copied && s <= sourceChildNum;
            QCOMPARE(dst.GetChildVal(int16_t(s)), copied ? 100 + s : -1);
            QCOMPARE(dst.GetChildVec(int16_t(s)), copied ? s % 4 : -1);
            if (padded) {
                // The source reads -1 at a padded index too, so the copy agrees with it there.
                QCOMPARE(src.GetChildVal(int16_t(s)), -1);
            }
        }
        // The copy owns its slots, and grows behind its last one.
        dst.SetChild(0, 7, 3);
        // A slot added after the copy lands at the copied ChildNum plus one, behind any padded
        // slots.
        dst.AddChild(900, 2);
        QCOMPARE(src.GetChildVal(0), sourceSlots > 0 ? 100 : -1);
        QCOMPARE(dst.ChildNum, sourceChildNum + 1);
        QCOMPARE(dst.GetChildVal(int16_t(sourceChildNum + 1)), 900);
        if (sourceChildNum >= 0) {
            QCOMPARE(dst.GetChildVal(0), 7);
        }
        for (int s = 1; s <= sourceChildNum; ++s) {
            QCOMPARE(dst.GetChildVal(int16_t(s)), s < sourceSlots ? 100 + s : -1);
        }
    }

    // Copying a record without slots sets ChildNum to -1. Growing afterwards starts a fresh list,
    // so the three old slots do not reappear.
    void setChipFromRecordWithoutSlotsHidesOldSlots() {
        ChipStat dst = Fresh();
        dst.AddChild(1, 0);
        dst.AddChild(2, 0);
        dst.AddChild(3, 0);
        dst.SetChip(Fresh());
        QCOMPARE(dst.ChildNum, -1);
        QCOMPARE(dst.GetChildVal(0), -1);
        QVERIFY(ReadsAsInit(dst));
        dst.AddChild(7, 1); // a fresh list: only the new slot
        QCOMPARE(dst.ChildNum, 0);
        QCOMPARE(dst.GetChildVal(0), 7);
    }

    // Slots 0 to ChildNum read empty afterwards, even slots never added.
    void initChildStatEmptiesEverySlot() {
        ChipStat c = Fresh();
        c.ChildNum = 2;
        c.InitChildStat();
        for (int16_t s = 0; s <= 2; ++s) {
            QCOMPARE(c.GetChildVal(s), -1);
            QCOMPARE(c.GetChildVec(s), -1);
        }
    }

    // Deleting 481 resets 481, its children 482 and 512, and 482's child 483 to the Init state.
    // The redraw callback is called once for each of the four.
    void delRemovesSubtreeAndRequestsOneRedrawPerChip() {
        auto map = EmptyMap();
        ChipMap& m = *map;
        m[480].ChipType = 9;
        Hang(m, 480, 481, 0);
        Hang(m, 481, 482, 0, 4);
        Hang(m, 481, 512, 2, 5);
        Hang(m, 482, 483, 0, 1);
        m[481].Angle = 3;
        m[481].SetKeyAngle(0, 5);
        m[482].Color = 255;
        int redraws = 0;
        m[481].Del(481, m, [&] { ++redraws; });
        QCOMPARE(redraws, 4);
        for (int16_t i : {481, 482, 512, 483}) {
            QVERIFY2(ReadsAsInit(m[i]), qPrintable(QString::number(i)));
        }
        // the parent's link is left to the caller
        QCOMPARE(m[480].GetChildVal(0), 481);
        QCOMPARE(m[480].ChipType, 9);
    }

    void delOfLeafRequestsOneRedraw() {
        auto map = EmptyMap();
        (*map)[100].ChipType = 2;
        int redraws = 0;
        (*map)[100].Del(100, *map, [&] { ++redraws; });
        QCOMPARE(redraws, 1);
        QVERIFY(ReadsAsInit((*map)[100]));
    }

    // Links that loop, that share a child, or that point outside the map must still let Del
    // finish. Each chip is redrawn once: 1, 3, 3 and 1 times.
    void delTerminatesOnDamagedMaps_data() {
        QTest::addColumn<MapEdit>("links"); // on a map of chips in cells 10, 11, 12
        QTest::addColumn<int>("expectedRedraws");
        QTest::newRow("own child") << MapEdit([](ChipMap& m) { m[10].AddChild(10, 0); }) << 1;
        QTest::newRow("cycle of three") << MapEdit([](ChipMap& m) {
            m[10].AddChild(11, 0);
            m[11].AddChild(12, 0);
            m[12].AddChild(10, 1);
        }) << 3;
        QTest::newRow("listed by two parents") << MapEdit([](ChipMap& m) {
            m[10].AddChild(11, 0);
            m[10].AddChild(12, 0);
            m[11].AddChild(12, 0);
        }) << 3;
        QTest::newRow("slot outside the map") << MapEdit([](ChipMap& m) {
            m[10].AddChild(2000, 0);
            m[10].AddChild(-7, 0);
        }) << 1;
    }
    void delTerminatesOnDamagedMaps() {
        QFETCH(MapEdit, links);
        QFETCH(int, expectedRedraws);
        auto map = EmptyMap();
        ChipMap& m = *map;
        for (int16_t i : {10, 11, 12}) {
            m[i].ChipType = kTypeChip;
        }
        links(m);
        int redraws = 0;
        m[10].Del(10, m, [&] { ++redraws; });
        QCOMPARE(redraws, expectedRedraws);
        // Whatever the links, the chip that Del was called on ends in the Init state.
        QVERIFY(ReadsAsInit(m[10]));
    }
};

// No QApplication is created for these tests.
QTEST_APPLESS_MAIN(TestChipStat)
#include "test_chipstat.moc"
