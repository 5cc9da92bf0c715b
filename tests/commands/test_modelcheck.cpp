// SPDX-License-Identifier: GPL-3.0-or-later
// The model check: each finding on the smallest model that shows it, none on
// the worked example, the words of each, and a check that counts exactly the
// chips the model text leaves out on maps of random links.
#include "TestMaps.h"
#include "commands/ModelCheck.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"

#include <QtTest>

#include <random>

using namespace qve;
using namespace qvetest;

namespace {

// A finding as a table row names it: its kind, its cell and its number.
QString Named(const Finding& f) {
    // The names are looked up by the FindingKind value cast to int, so this list has to keep the
    // enum's order; a kind added to the enum needs its name at the same place here.
    static const char* const kinds[] = {"CoreMissing",   "TooManyChips",        "RootNotCore",
                                        "Unattached",    "SecondLink",          "AwayFromParent",
                                        "NestedCore",    "CoreValuesUnused",    "KeysWithoutRange",
                                        "InvertedRange", "DefaultOutsideRange", "ValuesWithoutChip",
                                        "SamePlace"};
    // Every name begins with the kind and the cell. A finding about the whole model, such as
    // TooManyChips, carries cell -1, as the "513 chips" row expects.
    QString name = QString("%1 %2").arg(kinds[static_cast<int>(f.kind)]).arg(f.cell);
    // Each kind adds only the field it fills. TooManyChips and Unattached add a count, the two
    // link kinds add the other cell, and the four value kinds add the side they concern.
    switch (f.kind) {
    case FindingKind::TooManyChips:
    case FindingKind::Unattached:
        return name + QString(" count %1").arg(f.count);
    case FindingKind::SecondLink:
    case FindingKind::AwayFromParent:
        return name + QString(" from %1").arg(f.other);
    case FindingKind::KeysWithoutRange:
    case FindingKind::InvertedRange:
    case FindingKind::DefaultOutsideRange:
    case FindingKind::ValuesWithoutChip:
        // f.angle chooses the word: true means the angle values and false means the power values.
        return name + (f.angle ? " angle" : " power");
    default:
        return name;
    }
}

// Names keeps the order CheckModel returns, so comparing lists also checks that order: findings on
// the whole model first, then findings by cell.
QStringList Names(const std::vector<Finding>& findings) {
    QStringList names;
    for (const Finding& f : findings) {
        names << Named(f);
    }
    return names;
}

// A tree of n chips from the core, grown breadth first over the neighbours in
// the same row or column, each chip on the side its cell is on.
void TreeOf(ChipMap& map, int n) {
    // Starts from a new editor's map with its markers taken off, so the cells beside the core pass
    // the kTypeEmpty test below.
    NewEditorMap(map);
    WithoutMarkers(map);
    // queue is both the work list and the record of placed chips. head walks it, so chips hang
    // level by level from the core, and chips counts the core as the first.
    std::vector<int16_t> queue{kCoreCell};
    int chips = 1;
    // Both loops stop once chips reaches n, so the tree has exactly n chips, the core included, as
    // long as free neighbours last.
    for (size_t head = 0; head < queue.size() && chips < n; ++head) {
        // The directions from kDirEast to kDirNorth are consecutive values, and each is tried once
        // for each parent.
        for (int16_t vec = kDirEast; vec <= kDirNorth && chips < n; ++vec) {
            const int16_t child = Neighbour(queue[head], vec);
            // Neighbour steps by cell number, so a step east from the last column lands on the
            // next row. For example, 495 is column 30 of row 15, and its east neighbour by number,
            // 496, is column 0 of row 16. Such steps are skipped.
            const bool wraps = (vec == kDirEast && queue[head] % kMapSide == kMapSide - 1) ||
                               (vec == kDirWest && queue[head] % kMapSide == 0);
            // A negative child means the step left the map at the top or bottom. A filled cell is
            // left alone, so no chip gets a second parent.
            if (child >= 0 && !wraps && map[static_cast<size_t>(child)].ChipType == kTypeEmpty) {
                Hang(map, queue[head], child, vec);
                // Pushing the new chip makes it a parent for the next level.
                queue.push_back(child);
                ++chips;
            }
        }
    }
}

} // namespace

// Covers CheckModel's findings and their sentences, the summary message, agreement with
// ExportModel on random maps, and CheckModelText on imported model text.
class TestModelCheck : public QObject {
    Q_OBJECT
  private slots:
    void findings_data();
    void findings();
    void words_data();
    void words();
    void summary();
    void agreesWithTheModelText();
    void modelTextSaysWhatTheGameShows_data();
    void modelTextSaysWhatTheGameShows();
};

// Each row's edit runs on a fresh new-editor map. found lists the Named strings in the order
// CheckModel must give them.
void TestModelCheck::findings_data() {
    QTest::addColumn<MapEdit>("edit"); // on the map of a new editor
    QTest::addColumn<QStringList>("found");
    QTest::newRow("worked example") << MapEdit(ExampleMap) << QStringList{};
    QTest::newRow("new editor") << MapEdit([](ChipMap&) {}) << QStringList{};

    // 1. Hanging on nothing: placed on an empty cell, or left when its parent went.
    QTest::newRow("placed and never linked")
        << MapEdit([](ChipMap& m) { m[300].ChipType = kTypeJet; })
        << QStringList{"Unattached 300 count 0"};
    // The frame at 300 hangs from nothing, so it and its three descendants (301, 302 and 269) are
    // lost. The count of 3 covers the descendants only, not the chip itself.
    QTest::newRow("left when its parent went") << MapEdit([](ChipMap& m) {
        m[300].ChipType = kTypeFrame;
        Hang(m, 300, 301, kDirEast);
        Hang(m, 301, 302, kDirEast);
        Hang(m, 300, 269, kDirNorth);
    }) << QStringList{"Unattached 300 count 3"};
    // 300 and 301 name each other, yet a single finding comes, at 300 with count 1, rather than
    // one for each cell of the loop.
    QTest::newRow("a loose loop has no top") << MapEdit([](ChipMap& m) {
        Hang(m, 300, 301, kDirEast);
        Hang(m, 301, 300, kDirWest);
    }) << QStringList{"Unattached 300 count 1"};
    // A link to a cell that holds no chip is not a finding.
    QTest::newRow("a slot naming an emptied cell says nothing")
        << MapEdit([](ChipMap& m) { m[480].AddChild(481, kDirEast); }) << QStringList{};

    // 2. Key steps on a value without a range.
    QTest::newRow("key step on an angle without a range") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].Angle = 45;
        // Angle 45 alone raises nothing; the key step is what needs a minimum or maximum.
        m[481].SetKeyAngle(9, 5);
    }) << QStringList{"KeysWithoutRange 481 angle"};
    QTest::newRow("key step on a power without a range") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 479, kDirWest, kTypeJet);
        m[479].SetKeyPower(0, -1);
    }) << QStringList{"KeysWithoutRange 479 power"};

    // 3. and 4. Ranges and defaults.
    QTest::newRow("minimum above maximum") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].MinAngle = 30;
        m[481].MaxAngle = -30;
    }) << QStringList{"InvertedRange 481 angle"};
    QTest::newRow("default above the maximum") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 449, kDirNorth, kTypeJet);
        m[449].Power = 2000;
        m[449].MaxPower = 1000;
    }) << QStringList{"DefaultOutsideRange 449 power"};
    // A range with one side still bounds the default: -10.5 is below MinAngle -10 although no
    // maximum is set.
    QTest::newRow("default below a range of one side") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].MinAngle = -10;
        m[481].Angle = -10.5;
    }) << QStringList{"DefaultOutsideRange 481 angle"};
    // A default equal to its limit counts as inside: 30 on MaxAngle 30 and -5 on MinPower -5 raise
    // nothing.
    QTest::newRow("defaults on their limits") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].Angle = 30;
        m[481].MaxAngle = 30;
        m[481].Power = -5;
        m[481].MinPower = -5;
        m[481].MaxPower = 5;
    }) << QStringList{};

    // 5. The export's own count.
    QTest::newRow("512 chips") << MapEdit([](ChipMap& m) { TreeOf(m, 512); }) << QStringList{};
    QTest::newRow("512 chips and a slot naming an emptied cell") << MapEdit([](ChipMap& m) {
        TreeOf(m, 512);
        // The link to cell 0, which holds no chip, does not count toward the limit.
        m[480].AddChild(0, kDirNorth);
    }) << QStringList{};
    QTest::newRow("513 chips") << MapEdit([](ChipMap& m) { TreeOf(m, 513); })
                               << QStringList{"TooManyChips -1 count 513"};

    // 6. A copy of the core inside the tree.
    QTest::newRow("a copy of the core")
        << MapEdit([](ChipMap& m) { Hang(m, 480, 481, kDirEast, kTypeCore); })
        << QStringList{"NestedCore 481"};

    // What the model text shows beyond the six.
    QTest::newRow("no core") << MapEdit([](ChipMap& m) {
        // With the core gone, CoreMissing is reported, yet value findings still come: 481's
        // default of 5 is above its maximum of 1.
        m[480].ChipType = kTypeEmpty;
        m[481].ChipType = kTypeChip;
        m[481].MaxAngle = 1;
        m[481].Angle = 5;
    }) << QStringList{"CoreMissing 480", "DefaultOutsideRange 481 angle"};
    QTest::newRow("a chip for a root") << MapEdit([](ChipMap& m) { m[480].ChipType = kTypeWheel; })
                                       << QStringList{"RootNotCore 480"};
    // 482 hangs under 481, and 480 names it as well, so the second link, from 480, is reported
    // against 482.
    QTest::newRow("linked to a second parent") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        Hang(m, 481, 482, kDirEast);
        m[480].AddChild(482, kDirEast);
    }) << QStringList{"SecondLink 482 from 480"};
    // A repeat of the same parent, child and side is not a second link.
    QTest::newRow("the same link twice") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[480].AddChild(481, kDirEast);
    }) << QStringList{};
    // 481 names the root as its child, and that counts as a second link of 480.
    QTest::newRow("a loop back to the core") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].AddChild(480, kDirWest);
    }) << QStringList{"SecondLink 480 from 481"};
    // The game puts a south child of 480 at 511 (480 + 31), so a chip at 300 stands away from its
    // parent.
    QTest::newRow("linked away from its cell")
        << MapEdit([](ChipMap& m) { Hang(m, 480, 300, kDirSouth); })
        << QStringList{"AwayFromParent 300 from 480"};
    // Only the last link is reported, because 481 to 495 each sit one cell east within row 15.
    QTest::newRow("east across the map's edge") << MapEdit([](ChipMap& m) {
        for (int16_t c = 480; c < 495; ++c) {
            Hang(m, c, static_cast<int16_t>(c + 1), kDirEast);
        }
        Hang(m, 495, 496, kDirEast); // column 30 to column 0 of the next row
    }) << QStringList{"AwayFromParent 496 from 495"};
    // Colour, range and key step set on the core together give one CoreValuesUnused finding, not
    // one per value.
    QTest::newRow("the core's own values") << MapEdit([](ChipMap& m) {
        m[480].Color = 255;
        m[480].MaxAngle = 10;
        m[480].SetKeyAngle(0, 1);
    }) << QStringList{"CoreValuesUnused 480"};

    // A record may hold 32,768 link slots (ChildNum 32767): every count of
    // them ends.
    QTest::newRow("a loose chip with 32,768 link slots") << MapEdit([](ChipMap& m) {
        // ChildNum INT16_MAX gives 32,768 slots, the last at index INT16_MAX, so a walk over the
        // slots has to stop there.
        m[10].ChipType = kTypeChip;
        m[10].ChildNum = INT16_MAX;
        m[10].InitChildStat();
        m[10].SetChild(INT16_MAX, 11, kDirEast);
        m[11].ChipType = kTypeChip;
    }) << QStringList{"Unattached 10 count 1"};
    // The same slot count on a chip inside the tree, with its last slot pointing back at the core,
    // gives SecondLink 480 from 481.
    QTest::newRow("a chip of the tree with 32,768 link slots") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 481, kDirEast);
        m[481].ChildNum = INT16_MAX;
        m[481].InitChildStat();
        m[481].SetChild(INT16_MAX, 480, kDirWest);
    }) << QStringList{"SecondLink 480 from 481"};
    // A range kept in a cell without a chip: the export writes its variable.
    QTest::newRow("ranges in an empty cell and on a marker")
        << MapEdit([](ChipMap& m) {
               // Values left in a cell without a chip give one finding per side, angle and power.
               // The core's east marker at 481 counts as such a cell.
               m[100].MaxAngle = 1;
               m[100].MaxPower = 1;
               m[481].MinAngle = -1; // the core's east marker
           })
        << QStringList{"ValuesWithoutChip 100 angle", "ValuesWithoutChip 100 power",
                       "ValuesWithoutChip 481 angle"};
    // Key steps with no range in an empty cell are not reported.
    QTest::newRow("key steps alone in an empty cell")
        << MapEdit([](ChipMap& m) { m[100].SetKeyAngle(0, 3); }) << QStringList{};

    // Several at once: the model as a whole first, then by cell.
    QTest::newRow("in cell order")
        << MapEdit([](ChipMap& m) {
               // Four findings on one map come in this order: TooManyChips for the whole model,
               // then cell 10's two findings, then cell 900's.
               TreeOf(m, 513);
               m[900].ChipType = kTypeChip;
               m[10].ChipType = kTypeChip;
               m[10].SetKeyPower(3, 2);
           })
        << QStringList{"TooManyChips -1 count 513", "Unattached 10 count 0",
                       "KeysWithoutRange 10 power", "Unattached 900 count 0"};
}

// before keeps a copy of the map, so the last check shows that CheckModel left the map it read
// unchanged.
void TestModelCheck::findings() {
    QFETCH(MapEdit, edit);
    QFETCH(QStringList, found);
    auto map = NewEditorMap();
    edit(*map);
    auto before = std::make_unique<ChipMap>();
    CopyMap(*map, *before);
    QCOMPARE(Names(CheckModel(*map)), found);
    QVERIFY(*map == *before);
}

// Only the first finding's sentence is compared, so each row builds a map whose first finding is
// the one under test.
void TestModelCheck::words_data() {
    QTest::addColumn<MapEdit>("edit");
    QTest::addColumn<QString>("text"); // of the first finding
    QTest::newRow("hangs on nothing")
        << MapEdit([](ChipMap& m) {
               m[464].ChipType = kTypeTrim;
               Hang(m, 464, 465, kDirEast, kTypeWheel);
           })
        << QString("セル464 (行14 列30) トリム: どこにもつながっていないため、このチップとその先の1"
                   "個のチップはゲームに現れません。");
    QTest::newRow("keys without a range")
        << MapEdit([](ChipMap& m) {
               Hang(m, 480, 481, kDirEast, kTypeTrimf);
               m[481].SetKeyAngle(0, 5);
           })
        << QString("セル481 (行15 列16) トリム(フレーム): 角度に最大・最小がないため、"
                   "ゲームではキーで角度が変わりません。");
    QTest::newRow("inverted range")
        << MapEdit([](ChipMap& m) {
               Hang(m, 480, 481, kDirEast, kTypeRudder);
               m[481].MinPower = 1.5;
               m[481].MaxPower = -2;
               m[481].Power = 0;
           })
        << QString("セル481 (行15 列16) ラダー: パワーの最小1.5が最大-2より大きいため、"
                   "ゲームでパワーが思いどおりに動きません。");
    QTest::newRow("default outside")
        << MapEdit([](ChipMap& m) {
               // The sentences give the row as cell / 31 and the column as cell % 31. For example,
               // 511 = 16 × 31 + 15.
               Hang(m, 480, 511, kDirSouth, kTypeRudderf);
               m[511].Angle = 45;
               m[511].MinAngle = -30;
               m[511].MaxAngle = 30;
           })
        << QString("セル511 (行16 列15) ラダー(フレーム): 角度の標準45が最小-30から最大30までの"
                   "外にあるため、ゲームでは角度が範囲の外から始まります。");
    // 600 chips exceed the limit, and the sentence is the fixed kTooManyChipsText, which names no
    // cell.
    QTest::newRow("too many") << MapEdit([](ChipMap& m) { TreeOf(m, 600); })
                              << QString(kTooManyChipsText);
    QTest::newRow("nested core") << MapEdit([](ChipMap& m) {
        Hang(m, 480, 449, kDirNorth, kTypeCore);
    }) << QString("セル449 (行14 列15) コア: モデルの中にもう一つのコアとして入ります。");
    QTest::newRow("no core") << MapEdit([](ChipMap& m) {
        m[480].ChipType = kTypeEmpty;
    }) << QString("セル480 (行15 列15): コアがないため、モデルを書き出せません。");
    QTest::newRow("second link")
        << MapEdit([](ChipMap& m) {
               Hang(m, 480, 481, kDirEast, kTypeFrame);
               Hang(m, 480, 479, kDirWest);
               m[479].AddChild(481, kDirNorth);
           })
        << QString("セル481 (行15 列16) チップ(フレーム): セル479 (行15 列14)の北側にも"
                   "つながっていますが、ゲームではそこには付きません。");
    // A west child of 480 belongs at 479. The chip stands at 300, and the sentence names both
    // cells and the side the game uses.
    QTest::newRow("away from its parent")
        << MapEdit([](ChipMap& m) { Hang(m, 480, 300, kDirWest, kTypeJet); })
        << QString("セル300 (行9 列21) ジェット: マップでは親のセル480 (行15 列15)の西隣に"
                   "ありませんが、ゲームでは親の西側に付きます。直すには、このチップを切り取り、"
                   "親を選んでその西側の印に貼り付けてください。");
    QTest::newRow("values in a cell without a chip")
        << MapEdit([](ChipMap& m) {
               m[100].MinPower = -1;
               m[100].MaxPower = 1;
           })
        << QString("セル100 (行3 列7): チップのないセルにパワーの最大・最小が残っています。"
                   "モデルテキストには変数として書き出されますが、どのチップも使いません。");
    QTest::newRow("the core's values")
        << MapEdit([](ChipMap& m) {
               m[480].Power = 3;
               m[480].Color = 0;
           })
        << QString("セル480 (行15 列15) コア: コアに設定したパワー・色はゲームのモデルに"
                   "反映されません。");
}

// One sentence each, naming the chip as the palette does, its cell, row and
// column.
void TestModelCheck::words() {
    QFETCH(MapEdit, edit);
    QFETCH(QString, text);
    auto map = NewEditorMap();
    edit(*map);
    const std::vector<Finding> findings = CheckModel(*map);
    QVERIFY(!findings.empty());
    // front() is the first finding in the check's order, so findings on the whole model would come
    // before any cell's.
    QCOMPARE(QString::fromStdString(FindingText(findings.front())), text);
}

// The window's message: the count, the first findings, the rest by number.
void TestModelCheck::summary() {
    // With no finding, the summary is a single sentence.
    QCOMPARE(QString::fromStdString(CheckSummaryText({}, 2)),
             QString("モデルを確認しました。ゲームで気になる箇所は見つかりませんでした。"));
    auto map = NewEditorMap();
    // Three loose chips at 10, 20 and 30 give three Unattached findings. With 2 passed, the
    // summary writes out two of them and counts the third.
    for (int16_t m : {10, 20, 30}) {
        (*map)[static_cast<size_t>(m)].ChipType = kTypeChip;
    }
    const std::vector<Finding> findings = CheckModel(*map);
    const QStringList lines = QString::fromStdString(CheckSummaryText(findings, 2)).split('\n');
    QCOMPARE(lines, (QStringList{"モデルを確認しました。ゲームで気になる箇所が3件あります。", "",
                                 QString::fromStdString(FindingText(findings[0])),
                                 QString::fromStdString(FindingText(findings[1])), "",
                                 "ほかの1件は詳細にあります。"}));
    // FindingLines ends each finding with a newline: three findings give three newlines.
    QCOMPARE(QString::fromStdString(FindingLines(findings)).count('\n'), 3);
}

// On maps of random kinds and links (loops, second parents, slots naming empty
// cells and cells outside the map, links held by cells without a chip), the chips the check finds
// unattached are exactly those the model text has no block for, and its copies of the core are the
// text's nested Core blocks.
void TestModelCheck::agreesWithTheModelText() {
    // The fixed seed makes the 200 random maps the same on every run.
    std::mt19937 rng(29);
    // below(n) gives a value from 0 to n - 1.
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        auto map = NewEditorMap();
        WithoutMarkers(*map);
        // There are between 1 and 60 placements. A cell may be drawn twice, and draws of the core
        // cell are skipped, so cells can hold repeats.
        const int chips = 1 + below(60);
        std::vector<int16_t> cells{kCoreCell};
        for (int i = 0; i < chips; ++i) {
            const auto m = static_cast<int16_t>(below(kMapCells));
            if (m != kCoreCell) {
                (*map)[static_cast<size_t>(m)].ChipType =
                    static_cast<int16_t>(below(12) == 0 ? kTypeCore : below(8));
                cells.push_back(m);
            }
        }
        for (int i = 0; i < chips * 2; ++i) {
            // Now and then a record without a chip holds links, as a file can bring.
            const int16_t from =
                below(8) == 0 ? static_cast<int16_t>(below(kMapCells))
                              : cells[static_cast<size_t>(below(static_cast<int>(cells.size())))];
            // One link in ten targets a number from -10 to kMapCells + 9, so some links point
            // outside the map.
            const int16_t to =
                below(10) == 0 ? static_cast<int16_t>(below(kMapCells + 20) - 10)
                               : cells[static_cast<size_t>(below(static_cast<int>(cells.size())))];
            (*map)[static_cast<size_t>(from)].AddChild(to, static_cast<int16_t>(below(4)));
        }
        // Cores count too, because ChipSum covers every chip the export writes, the root and
        // nested copies included.
        int chipCount = 0;
        for (const ChipStat& c : *map) {
            chipCount += IsChipKindOrCore(c.ChipType) ? 1 : 0;
        }
        int unattached = 0;
        int nested = 0;
        for (const Finding& f : CheckModel(*map)) {
            // count holds only the lost chip's descendants, so one is added for the chip itself. A
            // lone chip with count 0 stands for one chip left out.
            unattached += f.kind == FindingKind::Unattached ? f.count + 1 : 0;
            nested += f.kind == FindingKind::NestedCore ? 1 : 0;
        }
        const ModelExport exported = ExportModel(*map);
        // Every chip the check does not call unattached has to appear in the export.
        QCOMPARE(int(exported.ChipSum), chipCount - unattached);
        // Each "Core(" in the text is either the root or a nested copy, so their number is one
        // more than the NestedCore findings.
        QCOMPARE(int(QByteArray::fromStdString(exported.text).count("Core(")), 1 + nested);
    }
}

// A model text has lines and sides, not cells: its findings name each chip by
// its line, and where a chip stands is what the game makes of the sides from
// the core, never the cell the import found free for it.
void TestModelCheck::modelTextSaysWhatTheGameShows_data() {
    QTest::addColumn<QByteArrayList>("body"); // its first line is line 17
    QTest::addColumn<QStringList>("found");
    QTest::newRow("east, north, west, south: back on the core")
        << QByteArrayList{"Core(){", "E:Chip(){", "N:Chip(){", "W:Chip(){", "S:Jet(){",
                          "}",       "}",         "}",         "}",         "}"}
        << QStringList{"21行目 ジェット: ゲームでは17行目のコアと同じ場所に付き、"
                       "二つのチップが重なって見えます。"};
    QTest::newRow("two chips on one side")
        << QByteArrayList{"Core(){", "E:Chip(){", "}", "E:Wheel(){", "}", "}"}
        << QStringList{"20行目 ホイール: ゲームでは18行目のチップと同じ場所に付き、"
                       "二つのチップが重なって見えます。"};
    // Twenty chips chained east run past the map's edge, yet no finding comes, since the text
    // places chips by sides rather than by cells.
    QByteArrayList east{"Core(){"};
    for (int i = 0; i < 20; ++i) {
        east << "E:Chip(){";
    }
    for (int i = 0; i < 21; ++i) {
        east << "}";
    }
    QTest::newRow("east beyond the map's edge") << east << QStringList{};
    QTest::newRow("chips round the core")
        << QByteArrayList{"Core(){",   "E:Chip(){", "}",         "W:Chip(){", "}",
                          "N:Chip(){", "}",         "S:Chip(){", "}",         "}"}
        << QStringList{};
    // A core hung below a chip is reported by its line, 19.
    QTest::newRow("a copy of the core, by its line")
        << QByteArrayList{"Core(){", "S:Chip(){", "Core(){", "}", "}", "}"}
        << QStringList{"19行目 コア: モデルの中にもう一つのコアとして入ります。"};
}

void TestModelCheck::modelTextSaysWhatTheGameShows() {
    QFETCH(QByteArrayList, body);
    QFETCH(QStringList, found);
    QByteArray text = "Val{\nDummy(default=0,min=0,max=0,step=0)\n}\nKey{\n";
    for (int key = 0; key < kKeys; ++key) {
        text += QByteArray::number(key) + ":Dummy(step=0)\n";
    }
    text += "}\nBody {\n" + body.join('\n') + "\n}\nScript {\n}\n";
    ImportResult result = ImportModelText(text.toStdString());
    // get_if gives null when the import did not yield a model, and the QVERIFY below stops the
    // test before it is used.
    auto* model = std::get_if<ImportedModel>(&result);
    QVERIFY(model);
    // chipLines maps a cell to its line in the text, and the core's line must be 17.
    QCOMPARE(model->chipLines[kCoreCell], 17);
    QStringList texts;
    for (const Finding& f : CheckModelText(*model->map, model->chipLines)) {
        // Passing chipLines makes the sentence name each chip by its line instead of by its cell.
        texts << QString::fromStdString(FindingText(f, &model->chipLines));
    }
    QCOMPARE(texts, found);
}

// No QApplication is made, because the checks use no widgets.
QTEST_APPLESS_MAIN(TestModelCheck)
#include "test_modelcheck.moc"
