// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved-changes comparison (SameModel, and SameRecord under it): an edit
// of any field a project file keeps makes two maps differ, and what only shows
// where the current chip is (the attach markers) does not.
#include "TestMaps.h"
#include "model/ChipStat.h"
#include "model/Codes.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestSameModel : public QObject {
    Q_OBJECT
  private slots:
    // Each row edits a copy of the example map (the core, a Chip east of it, a
    // Jet north of it) and says whether the copy still keeps the same model.
    void editedCopy_data() {
        QTest::addColumn<MapEdit>("edit");
        QTest::addColumn<bool>("same");
        const auto field = [](const char* name, MapEdit edit) {
            QTest::newRow(name) << edit << false;
        };
        field("ChipType", [](ChipMap& m) { m[481].ChipType = kTypeFrame; });
        field("ChildNum", [](ChipMap& m) { m[480].ChildNum = 0; });
        field("Mother", [](ChipMap& m) { m[449].Mother = 481; });
        field("Angle", [](ChipMap& m) { m[449].Angle = 91; });
        field("Power", [](ChipMap& m) { m[449].Power = 101; });
        field("MaxAngle", [](ChipMap& m) { m[481].MaxAngle = 31; });
        field("MinAngle", [](ChipMap& m) { m[481].MinAngle = -31; });
        field("MaxPower", [](ChipMap& m) { m[449].MaxPower = 999; });
        field("MinPower", [](ChipMap& m) { m[449].MinPower = -1; });
        field("StepAngle", [](ChipMap& m) { m[481].StepAngle = 3; });
        field("StepPower", [](ChipMap& m) { m[449].StepPower = 51; });
        field("Color", [](ChipMap& m) { m[449].Color = -1; });
        field("key angle step, first key", [](ChipMap& m) { m[481].SetKeyAngle(0, 6); });
        field("key angle step, last key", [](ChipMap& m) { m[481].SetKeyAngle(9, 1); });
        field("key power step, first key", [](ChipMap& m) { m[449].SetKeyPower(0, 499); });
        field("key power step, last key", [](ChipMap& m) { m[449].SetKeyPower(9, -1); });
        field("a slot's child", [](ChipMap& m) { m[480].SetChild(1, 511, kDirNorth); });
        field("a slot's side", [](ChipMap& m) { m[480].SetChild(0, 481, kDirSouth); });
        field("a slot emptied", [](ChipMap& m) { m[480].SetChild(1, -1, -1); });
        field("a slot added", [](ChipMap& m) { m[481].AddChild(-1, -1); });
        field("the first cell", [](ChipMap& m) { m[0].Angle = 1; });
        field("the last cell", [](ChipMap& m) { m[kMapCells - 1].Color = 0; });
        field("a chip on a marker's cell", [](ChipMap& m) { m[479].ChipType = kTypeChip; });

        QTest::newRow("nothing") << MapEdit([](ChipMap&) {}) << true;
        QTest::newRow("markers cleared")
            << MapEdit([](ChipMap& m) { SetMarkers(m, kCoreCell, kMarkersClear); }) << true;
        QTest::newRow("the current chip moved to the Jet") << MapEdit([](ChipMap& m) {
            SetMarkers(m, kCoreCell, kMarkersClear);
            SetMarkers(m, 449, kMarkersSet);
        }) << true;
        QTest::newRow("a marker of another side")
            << MapEdit([](ChipMap& m) { m[479].ChipType = kTypeMarkerNorth; }) << true;
        // Slots past ChildNum are never written to a file.
        QTest::newRow("a slot past the last one") << MapEdit([](ChipMap& m) {
            m[481].AddChild(5, kDirEast);
            m[481].ChildNum = -1;
        }) << true;
    }
    void editedCopy() {
        QFETCH(MapEdit, edit);
        QFETCH(bool, same);
        auto saved = std::make_unique<ChipMap>();
        ExampleMap(*saved);
        auto edited = std::make_unique<ChipMap>();
        CopyMap(*saved, *edited);
        edit(*edited);
        QCOMPARE(SameModel(*saved, *edited), same);
        QCOMPARE(SameModel(*edited, *saved), same);
    }

    // Markers read as the empty cells they stand on, on either side, but an
    // empty cell is no chip: a record's own type still counts.
    void recordTypesComparedAsGiven() {
        ChipStat a;
        a.Init();
        ChipStat b = a;
        b.ChipType = kTypeMarkerEast;
        QVERIFY(!(a == b));
        QVERIFY(ChipStat::SameRecord(a, kTypeEmpty, b, kTypeEmpty));
        QVERIFY(!ChipStat::SameRecord(a, kTypeEmpty, b, kTypeChip));
    }
};

QTEST_APPLESS_MAIN(TestSameModel)
#include "test_samemodel.moc"
