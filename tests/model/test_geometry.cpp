// SPDX-License-Identifier: GPL-3.0-or-later
// Index conversions between view and map, the visibility test and neighbours.
#include "model/MapGeometry.h"

#include <QtTest>

using namespace qve;

class TestGeometry : public QObject {
    Q_OBJECT
  private slots:
    // The map is 31 cells wide and the view 11. View index v with scroll H, V is map row
    // V-1+floor(v/11) and column H-1+v mod 11. For H = V = 11 and view 60, that is row 15, column
    // 15: 15*31+15 = 480.
    void chipToMap_data() {
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("V");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("map");
        QTest::newRow("start 0") << 11 << 11 << 0 << 320;
        QTest::newRow("start 10") << 11 << 11 << 10 << 330;
        QTest::newRow("start centre") << 11 << 11 << 60 << 480;
        QTest::newRow("start 110") << 11 << 11 << 110 << 630;
        QTest::newRow("start 120") << 11 << 11 << 120 << 640;
        QTest::newRow("top left 0") << 1 << 1 << 0 << 0;
        QTest::newRow("top left 120") << 1 << 1 << 120 << 320;
        QTest::newRow("bottom right 0") << 21 << 21 << 0 << 640;
        QTest::newRow("bottom right 120") << 21 << 21 << 120 << 960;
        QTest::newRow("top right 0") << 21 << 1 << 0 << 20;
        QTest::newRow("top right 120") << 21 << 1 << 120 << 340;
        // Floor division: -120 is -11*11 + 1, so row 10-11 = -1 and column 11, giving -31+11 =
        // -20.
        QTest::newRow("negative view index") << 11 << 11 << -120 << -20;
    }
    void chipToMap() {
        QFETCH(int, H);
        QFETCH(int, V);
        QFETCH(int, view);
        QFETCH(int, map);
        QCOMPARE(int(ChipToMap(view, H, V)), map);
    }

    // The reverse mapping. For H = V = 11, cell 650 is row 20, column 30, which is view row 10,
    // column 20: 110+20 = 130. That lies outside the view, so the cell is not visible.
    void mapToChip_data() {
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("V");
        QTest::addColumn<int>("map");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("visible");
        QTest::newRow("core") << 11 << 11 << 480 << 60 << true;
        QTest::newRow("top left of view") << 11 << 11 << 320 << 0 << true;
        QTest::newRow("bottom right of view") << 11 << 11 << 640 << 120 << true;
        QTest::newRow("cell 0 above") << 11 << 11 << 0 << -120 << false;
        QTest::newRow("column 30 right of view") << 11 << 11 << 650 << 130 << false;
        QTest::newRow("core below top rows") << 11 << 1 << 480 << 170 << false;
        QTest::newRow("core right of left columns") << 1 << 11 << 480 << 70 << false;
        // Cell -1 is handled as row -1, column 30. With H = V = 11 that is view row -11, column
        // 20: -121+20 = -101.
        QTest::newRow("minus one") << 11 << 11 << -1 << -101 << false;
        QTest::newRow("minus one at H 21") << 21 << 11 << -1 << -111 << false;
        QTest::newRow("corner 960") << 21 << 21 << 960 << 120 << true;
        QTest::newRow("corner 0") << 1 << 1 << 0 << 0 << true;
    }
    void mapToChip() {
        QFETCH(int, H);
        QFETCH(int, V);
        QFETCH(int, map);
        QFETCH(int, view);
        QFETCH(bool, visible);
        QCOMPARE(int(MapToChip(map, H, V)), view);
        QCOMPARE(IsVisible(map, H, V), visible);
    }

    // View 130 wraps: 130 = 11*11 + 9 gives row 21, column 19, which is 670, not 650.
    void backConversionOf650GivesAnotherCell() {
        QCOMPARE(int(ChipToMap(MapToChip(650, 11, 11), 11, 11)), 670);
        QCOMPARE(int(ChipToMap(MapToChip(480, 1, 11), 1, 11)), 500);
        // Column 15 of cell 480 lies within columns H-1 to H+9, here 0 to 10 plus 10, so the cell
        // passes although its row is outside the view.
        QVERIFY(InViewColumns(480, 11, 1)); // rows are not part of the weaker test
    }

    // Every scroll position shows exactly 121 cells, each through its own view cell.
    void visibilityAcceptsExactlyTheCellsInView() {
        for (int H = 1; H <= 21; ++H) {
            for (int V = 1; V <= 21; ++V) {
                int count = 0;
                for (int m = -1; m < kMapCells; ++m) {
                    // Cell -1 is placed at row -1, column 30, as the floor arithmetic places it,
                    // so the loop tests one cell above the map too.
                    const int row = m < 0 ? -1 : m / 31;
                    const int col = m < 0 ? 30 : m % 31;
                    const bool inWindow =
                        row >= V - 1 && row <= V + 9 && col >= H - 1 && col <= H + 9;
                    if (IsVisible(m, H, V) != inWindow) {
                        QFAIL(qPrintable(QString("H %1 V %2 m %3").arg(H).arg(V).arg(m)));
                    }
                    if (inWindow) {
                        ++count;
                        QCOMPARE(int(ChipToMap(MapToChip(m, H, V), H, V)), m);
                    }
                    const int v = MapToChip(m, H, V);
                    QVERIFY(v >= -240 && v <= 360);
                }
                QCOMPARE(count, 121);
                for (int v = 0; v < kViewCells; ++v) {
                    // With H and V at most 21, the window ends by column and row 30, so every view
                    // cell maps into the map.
                    QVERIFY(InMap(ChipToMap(v, H, V)));
                }
            }
        }
    }

    // East and west move the index by one and north and south by 31. The result is -1 only when it
    // leaves 0 to 960, so 30 east gives 31.
    void neighbours() {
        QCOMPARE(Neighbour(30, kDirEast), 31);
        QCOMPARE(Neighbour(31, kDirWest), 30);
        QCOMPARE(Neighbour(0, kDirWest), -1);
        QCOMPARE(Neighbour(960, kDirEast), -1);
        QCOMPARE(Neighbour(960, kDirSouth), -1);
        QCOMPARE(Neighbour(480, kDirNorth), 449);
        QCOMPARE(Neighbour(480, kDirSouth), 511);
    }
};

QTEST_APPLESS_MAIN(TestGeometry)
#include "test_geometry.moc"
