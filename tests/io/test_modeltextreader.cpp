// SPDX-License-Identifier: GPL-3.0-or-later
// The model text reader: the example comes back as saved, a hand editor's
// freedoms, the editor's shapes and full maps round trip, where chips are
// placed, and every refusal with its line.
#include "TestMaps.h"
#include "TestSupport.h"
#include "io/LineReader.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <cfloat>
#include <variant>

using namespace qve;
using namespace qvetest;

// Registering ImportProblem with Qt's meta-type system lets refusals_data use it as a column type
// and lets refusals fetch it with QFETCH.
Q_DECLARE_METATYPE(qve::ImportProblem)

namespace {

// The ten key lines, each key's entries after its Dummy.
QStringList KeyLines(const QMap<int, QString>& entries) {
    // Each key k from 0 to 9 gets one line, and a key missing from the map gets an empty entries
    // string. For example, key 0 with ",p449(step=500),a481(step=5)" gives
    // "0:Dummy(step=0),p449(step=500),a481(step=5)", and key 5 gives "5:Dummy(step=0)".
    QStringList lines;
    for (int k = 0; k < 10; ++k) {
        lines << QString("%1:Dummy(step=0)%2").arg(k).arg(entries.value(k));
    }
    return lines;
}

// The example model with LF line ends, one entry per line.
const QStringList kExample =
    QStringList{"Val{",
                "Dummy(default=0,min=0,max=0,step=0)",
                "p449(default=100,min=0,max=1000,step=50)",
                "a481(default=0,min=-30,max=30,step=2)",
                "}",
                "Key{"} +
    KeyLines({{0, ",p449(step=500),a481(step=5)"}, {1, ",a481(step=-5)"}}) +
    QStringList{"}",         "Body {",
                "\tCore(){", "\t\tE:Chip(angle=a481){",
                "\t\t}",     "\t\tN:Jet(angle=90,color=#FF0000,power=p449){",
                "\t\t}",     "\t}",
                "}",         "Script {",
                "}"};

// The end sequence follows every line, the last one too. {"a","b"} gives "a\nb\n", and with "\r\n"
// it gives "a\r\nb\r\n". The result is UTF-8 encoded.
QByteArray Joined(const QStringList& lines, const char* end = "\n") {
    return (lines.join(end) + end).toUtf8();
}

// The example with count lines from line n (1-based) on replaced by the given
// lines (none removes them).
QByteArray ExampleWith(int n, const QStringList& replacement, int count = 1) {
    // kExample is copied, so each row edits its own copy and the shared example stays as it is.
    QStringList lines = kExample;
    lines.remove(n - 1, count);
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        // Each replacement goes at n-1+i, which keeps the given lines in their order at the place
        // of the removed ones.
        lines.insert(n - 1 + i, replacement[i]);
    }
    return Joined(lines);
}

// A model with only the given variable lines and the chip lines inside the core.
QByteArray Model(const QStringList& variables, const QStringList& chips) {
    QStringList lines{"Val{"};
    lines << variables << "}"
          << "Key{"
          << "}"
          << "Body {"
          << "Core(){" << chips << "}"
          << "}"
          << "Script {"
          << "}";
    return Joined(lines);
}

// On a refusal this logs the line and value and returns a default model, whose empty map then
// fails the caller's QVERIFY(model.map).
ImportedModel Import(const QByteArray& text) {
    ImportResult result = ImportModelText(text.toStdString());
    if (auto* err = std::get_if<ImportError>(&result)) {
        qWarning("refused at line %d: %s", err->line, err->value.c_str());
        return {};
    }
    // The model is moved out of the variant, which holds no ImportError once this line is reached.
    return std::move(std::get<ImportedModel>(result));
}

// The chips below the core in the order of their blocks: slots in order, depth first.
void Preorder(const ChipMap& map, int16_t cell, QList<int>& out) {
    // Each record is appended before its own subtree, which gives preorder. The bound is
    // inclusive, so ChildNum is treated as the last slot's index, and recursion stops only where
    // that index is below zero.
    const ChipStat& rec = map[cell];
    for (int16_t s = 0; s <= rec.ChildNum; ++s) {
        out << rec.GetChildVal(s);
        Preorder(map, rec.GetChildVal(s), out);
    }
}

// The copies are joined with '\n' into one string. When that string is passed as a single list
// element to Model or Joined, it expands into n text lines. With n=0 it gives an empty string,
// which would become one blank line.
QString Repeated(const QString& line, int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) {
        lines << line;
    }
    return lines.join('\n');
}

} // namespace

// Each test with a _data partner runs once per row that the partner adds; the others run once.
class TestModelTextReader : public QObject {
    Q_OBJECT
  private slots:
    void exampleComesBackAsSaved();
    void handEditingFreedoms_data();
    void handEditingFreedoms();
    void editorShapesRoundTrip_data();
    void editorShapesRoundTrip();
    void fullMapRoundTrip_data();
    void fullMapRoundTrip();
    void placement_data();
    void placement();
    void reservedCellsKeepTheirVariables();
    void numbersRoundTrip_data();
    void numbersRoundTrip();
    void unusedVariablesWarn();
    void refusals_data();
    void refusals();
    void headerAskedForAsExported_data();
    void headerAskedForAsExported();
    void lineLimit_data();
    void lineLimit();
};

void TestModelTextReader::exampleComesBackAsSaved() {
    // The fixture text is imported, then exported two ways: as the editor's project file, which
    // must match example.qve, and as model text, which must match the input byte for byte.
    const QByteArray text = Bytes(Fixture("example.txt"));
    const ImportedModel model = Import(text);
    QVERIFY(model.map);
    QVERIFY(model.warnings.empty());
    // The very file the editor saves for this model, markers around the core included.
    QCOMPARE(QByteArray::fromStdString(ProjectText(*model.map, kFileVersion)),
             Bytes(Fixture("example.qve")));
    QCOMPARE(QByteArray::fromStdString(ExportModel(*model.map).text), text);
}

void TestModelTextReader::handEditingFreedoms_data() {
    // Every row is a variant of kExample that must import without warnings and export as
    // example.txt.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("LF line ends") << Joined(kExample);
    QByteArray mixed = Joined(kExample, "\r\n");
    // Only the one line end between the Val section's "}" and "Key{" is turned back into LF, so a
    // single file carries both kinds.
    mixed.replace("}\r\nKey", "}\nKey");
    QTest::newRow("CR LF and LF mixed") << mixed;
    // chopped(1) removes only the final "\n".
    QTest::newRow("no line end after the last line") << Joined(kExample).chopped(1);
    // These are the three UTF-8 bytes of the byte order mark, put before a CR LF text.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + Joined(kExample, "\r\n");
    QStringList spaced;
    for (const QString& line : kExample) {
        // Each example line turns into three: the trimmed line padded on both sides with blanks
        // and a tab, an empty line, and a line of blanks only.
        spaced << "  " + line.trimmed() + " \t"
               << ""
               << " \t ";
    }
    QTest::newRow("blank lines, blanks and tabs around lines") << Joined(spaced);
    QStringList flat;
    for (const QString& line : kExample) {
        flat << line.trimmed();
    }
    QTest::newRow("no indentation") << Joined(flat);
    QStringList headers = kExample;
    headers[0] = "Val {";
    headers[5] = "Key\t{";
    headers[17] = "Body{";
    headers[25] = "Script  {";
    QTest::newRow("blanks before the braces of headers") << Joined(headers);
    QTest::newRow("no Dummy line") << ExampleWith(2, {});
    QTest::newRow("Dummy line after the variables")
        << ExampleWith(2, {kExample[2], kExample[3], kExample[1]}, 3);
    QTest::newRow("variables in another order") << ExampleWith(3, {kExample[3], kExample[2]}, 2);
    QStringList keys = kExample;
    // Indices 8 to 15 are the lines for keys 2 to 9, which have no entries. After removing them,
    // indices 6 and 7 (keys 0 and 1) trade places.
    keys.remove(8, 8);
    keys.swapItemsAt(6, 7);
    QTest::newRow("keys in another order, keys without steps left out") << Joined(keys);
    QTest::newRow("key entries in another order")
        << ExampleWith(7, {"0:Dummy(step=0),a481(step=5),p449(step=500)"});
    QTest::newRow("parameters in another order")
        << ExampleWith(22, {"N:Jet(power=p449,color=#FF0000,angle=90){"});
    QTest::newRow("lower-case colour")
        << ExampleWith(22, {"N:Jet(angle=90,color=#ff0000,power=p449){"});
    QByteArray names = Joined(kExample);
    // Once the names no longer name cells, the chips are placed beside the core on their sides
    // (east 481, north 449). The export then writes the names a481 and p449 again.
    names.replace("p449", "thrust_1").replace("a481", "steer");
    QTest::newRow("other variable names, chips beside their parents") << names;
    QTest::newRow("numbers written otherwise")
        << ExampleWith(3,
                       {"p449(default=1E2,min=-0,max=1000.000,step=5e1)",
                        "a481(default=0.0,min=-3E+1,max=30.,step=2)"},
                       2);
    QTest::newRow("key steps written otherwise")
        << ExampleWith(8, {"1:Dummy(step=0),a481(step=-5.0)"});
}

// Each of these texts is the example as a person might edit it; its import
// exports as the example again.
void TestModelTextReader::handEditingFreedoms() {
    QFETCH(QByteArray, text);
    const ImportedModel model = Import(text);
    QVERIFY(model.map);
    QVERIFY(model.warnings.empty());
    QCOMPARE(QByteArray::fromStdString(ExportModel(*model.map).text),
             Bytes(Fixture("example.txt")));
}

void TestModelTextReader::editorShapesRoundTrip_data() {
    QTest::addColumn<QByteArray>("text");
    // An empty list means the import gives no warnings. {100} means exactly one warning, whose
    // values stay in cell 100.
    QTest::addColumn<QList<int>>("kept"); // cells that keep the values of a warned variable
    // The core was cut after scrolling and a Wheel put into its cell.
    QTest::newRow("a chip as the root")
        << Joined(QStringList{"Val{", "Dummy(default=0,min=0,max=0,step=0)",
                              "a480(default=5,min=-5,max=5,step=1)", "}", "Key{"} +
                  KeyLines({{0, ",a480(step=3)"}}) +
                  QStringList{"}", "Body {", "\tE:Wheel(angle=a480,color=#1,power=7){",
                              "\t\tS:Jet(){", "\t\t}", "\t}", "}", "Script {", "}"})
        << QList<int>{};
    // A pasted copy of the core, and ranges kept by the core, by an unreachable
    // record and by one whose cell a chip without variables would otherwise take.
    // The pasted core takes the nearer of the two cells no chip line names.
    QTest::newRow("pasted core, ranges of unreachable records")
        << Joined(QStringList{"Val{", "Dummy(default=0,min=0,max=0,step=0)",
                              "a100(default=1,min=0,max=2,step=0)",
                              "p480(default=0,min=-1,max=1,step=0.5)",
                              "a481(default=0,min=-9,max=0,step=0)", "}", "Key{"} +
                  KeyLines({{0, ",a100(step=-32768)"}, {4, ",p480(step=32767),a481(step=2)"}}) +
                  QStringList{"}", "Body {", "\tCore(){", "\t\tE:Frame(){", "\t\t\tCore(){",
                              "\t\t\t}", "\t\t\tE:Trimf(){", "\t\t\t}", "\t\t}",
                              "\t\tW:Rudderf(angle=-0.5){", "\t\t}", "\t}", "}", "Script {", "}"})
        << QList<int>{100};
}

// Shapes only the editor's own history makes: the import's export is the text.
// Values that only an unreachable record held come back into that cell, with a
// warning that says so; nothing is dropped.
void TestModelTextReader::editorShapesRoundTrip() {
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, kept);
    // Every line end becomes CR LF. The text is later compared with the export unchanged, so the
    // export has to write CR LF.
    text.replace("\n", "\r\n");
    const ImportedModel model = Import(text);
    QVERIFY(model.map);
    QList<int> warned;
    for (const ImportWarning& warning : model.warnings) {
        warned << warning.keptIn;
        // A warning's keptIn cell must hold neither a chip nor a core: parked values live only in
        // records without a chip.
        QVERIFY(!IsChipKindOrCore((*model.map)[warning.keptIn].ChipType));
    }
    QCOMPARE(warned, kept);
    QCOMPARE(QByteArray::fromStdString(ExportModel(*model.map).text), text);
}

void TestModelTextReader::fullMapRoundTrip_data() {
    QTest::addColumn<MapEdit>("edit");
    // Sets an angle range and a step of 3 for key 2.
    auto angleRange = [](ChipStat& c) {
        c.MinAngle = -10;
        c.MaxAngle = 10;
        c.StepAngle = 1;
        c.SetKeyAngle(2, 3);
    };
    // Sets a power range and a step of -4 for key 7.
    auto powerRange = [](ChipStat& c) {
        c.Power = 5;
        c.MaxPower = 100;
        c.StepPower = 2;
        c.SetKeyPower(7, -4);
    };
    // Pasted copies of the core deep in the tree, some with ranges.
    QTest::newRow("a nested core with an angle range") << MapEdit([=](ChipMap& map) {
        // MapEdit runs after FullMap, so it turns cell 500, already a chip of the full tree, into
        // a nested core.
        map[500].ChipType = kTypeCore;
        angleRange(map[500]);
    });
    QTest::newRow("nested cores with each range, one without") << MapEdit([=](ChipMap& map) {
        // Four nested cores: 3 gets an angle range, 222 a power range, 960 both, and 700 neither.
        for (int16_t m : {3, 222, 700, 960}) {
            map[m].ChipType = kTypeCore;
        }
        angleRange(map[3]);
        powerRange(map[222]);
        angleRange(map[960]);
        powerRange(map[960]);
    });
    QTest::newRow("nested core with a range, chips with ranges all around")
        << MapEdit([=](ChipMap& map) {
               // Every even cell gets an angle range, so about half the map's cells carry
               // variables while cell 482 is a core.
               for (int16_t m = 0; m < kMapCells; m += 2) {
                   angleRange(map[m]);
               }
               map[482].ChipType = kTypeCore;
               powerRange(map[482]);
           });
}

// Every cell a chip of the tree: a core inside it still finds a cell, the one
// its own variables reserve, and the export comes back byte for byte.
void TestModelTextReader::fullMapRoundTrip() {
    QFETCH(MapEdit, edit);
    auto map = std::make_unique<ChipMap>();
    // FullMap makes every cell a chip, and edit then changes some of them.
    FullMap(*map);
    edit(*map);
    const ModelExport first = ExportModel(*map);
    // ChipSum must equal kMapCells, proving that the first export wrote every cell as a chip
    // before the text is read back.
    QCOMPARE(first.ChipSum, int16_t(kMapCells));
    const ImportedModel model = Import(QByteArray::fromStdString(first.text));
    QVERIFY(model.map);
    QVERIFY(model.warnings.empty());
    // Only the texts are compared. A byte-equal second export shows that every chip, range and key
    // step got back to the same cell.
    QCOMPARE(ExportModel(*model.map).text, first.text);
}

void TestModelTextReader::placement_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QList<int>>("cells"); // in the order of the blocks
    // default=0, min=-1 and max=1 make each variable a range, whose name can reserve a cell.
    const QString range = "(default=0,min=-1,max=1,step=0)";
    // The map has 31 columns and the core is at 480. East is +1, west -1, north -31 and south +31:
    // E gives 481, S of that gives 512, and W of the core gives 479.
    QTest::newRow("beside the parent on its side")
        << QStringList{} << QStringList{"E:Chip(){", "S:Jet(){", "}", "}", "W:Trim(){", "}"}
        << QList<int>{481, 512, 479};
    // Sixteen nested east chips run from column 15 to column 30 (481 to 495). The sixteenth, at
    // 496 = 16*31, wraps to column 0 of the next row.
    QTest::newRow("east of column 30 is column 0 of the next row")
        << QStringList{} << QStringList{Repeated("E:Chip(){", 16), Repeated("}", 16)}
        << QList<int>{481, 482, 483, 484, 485, 486, 487, 488,
                      489, 490, 491, 492, 493, 494, 495, 496};
    QTest::newRow("the cell its variable names")
        << QStringList{"a100" + range} << QStringList{"N:Chip(angle=a100){", "}"}
        << QList<int>{100};
    // Both of the chip's variables name free cells, and the angle's cell 100 wins over the power's
    // 200, whatever their order in the line.
    QTest::newRow("its angle variable's cell before its power variable's")
        << QStringList{"a100" + range, "p200" + range}
        << QStringList{"N:Chip(power=p200,angle=a100){", "}"} << QList<int>{100};
    QTest::newRow("its power variable's cell when the angle's is taken")
        << QStringList{"a100" + range, "p200" + range}
        << QStringList{"N:Chip(angle=a100){", "}", "N:Chip(angle=a100,power=p200){", "}"}
        << QList<int>{100, 200};
    // The first chip took 100 through a100. The second names a100 too but cannot take 100, so it
    // goes on its west side, 479.
    QTest::newRow("a second user of a variable goes beside its parent")
        << QStringList{"a100" + range}
        << QStringList{"E:Chip(angle=a100){", "}", "W:Chip(angle=a100){", "}"}
        << QList<int>{100, 479};
    // a0100 has a leading zero and x481 a foreign prefix, so neither reserves a cell, and the
    // chips go east (481) and south (511) of the core.
    QTest::newRow("other names reserve nothing")
        << QStringList{"a0100" + range, "x481" + range}
        << QStringList{"E:Chip(angle=a0100){", "}", "S:Chip(angle=x481){", "}"}
        << QList<int>{481, 511};
    // a480 names the core's cell, so the south chip takes its side cell, 511.
    QTest::newRow("cell 480 stays the core's")
        << QStringList{"a480" + range} << QStringList{"S:Chip(angle=a480){", "}"}
        << QList<int>{511};
    // The first east chip takes 481. The next ones take the free neighbours of the core in index
    // order: 449 (north), then 479 (west).
    QTest::newRow("side taken: the nearest free cell, lowest index first")
        << QStringList{} << QStringList{"E:Chip(){", "}", "E:Chip(){", "}", "E:Chip(){", "}"}
        << QList<int>{481, 449, 479};
    // 481 is reserved by the unused a481, so the chip takes the lowest free neighbour, 449.
    QTest::newRow("side reserved by an unused variable")
        << QStringList{"a481" + range} << QStringList{"E:Chip(){", "}"} << QList<int>{449};
    // Fifteen north steps from 480 reach 15 in row 0. North of 15 is outside the map, so the
    // sixteenth chip takes 15's lowest free neighbour, 14.
    QTest::newRow("side outside the map")
        << QStringList{} << QStringList{Repeated("N:Chip(){", 16), Repeated("}", 16)}
        << QList<int>{449, 418, 387, 356, 325, 294, 263, 232, 201, 170, 139, 108, 77, 46, 15, 14};
    // The south chip is at 511, and the pasted core under it goes east of it, to 512.
    QTest::newRow("a pasted core hangs east")
        << QStringList{} << QStringList{"S:Chip(){", "Core(){", "}", "}"} << QList<int>{511, 512};
    // A pasted core names none of its variables; the cell they reserve is its.
    QTest::newRow("a pasted core takes a cell no chip line names")
        << QStringList{"a100" + range} << QStringList{"S:Chip(){", "Core(){", "}", "}"}
        << QList<int>{511, 100};
    // The pasted core comes first. a450 is named by the later north chip, so the pasted core takes
    // 100 and the north chip gets 450.
    QTest::newRow("not one that a later chip line names")
        << QStringList{"a100" + range, "a450" + range}
        << QStringList{"Core(){", "}", "N:Chip(angle=a450){", "}"} << QList<int>{100, 450};
}

void TestModelTextReader::placement() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, chips);
    QFETCH(QList<int>, cells);
    // Model puts the chips inside the core, so every expected list starts with the core's own
    // children.
    const ImportedModel model = Import(Model(variables, chips));
    QVERIFY(model.map);
    const ChipMap& map = *model.map;
    QList<int> placed;
    // kCoreCell is where the preorder walk starts; the core itself is not part of the list.
    Preorder(map, kCoreCell, placed);
    QCOMPARE(placed, cells);
    // Each chip knows its parent, and the parent lists it on its side.
    for (int16_t p = 0; p < kMapCells; ++p) {
        for (int16_t s = 0; s <= map[p].ChildNum; ++s) {
            QCOMPARE(map[map[p].GetChildVal(s)].Mother, p);
        }
    }
    // Only the core has no parent, which is marked by -1.
    QCOMPARE(map[kCoreCell].Mother, int16_t{-1});
}

void TestModelTextReader::reservedCellsKeepTheirVariables() {
    const ImportedModel model = Import(
        Joined({"Val{", "a100(default=1,min=-2,max=3,step=4)", "p200(default=5,min=6,max=7,step=8)",
                "a480(default=9,min=0,max=1,step=0)", "p481(default=0,min=-1,max=0,step=0)", "}",
                "Key{", "3:Dummy(step=0),a100(step=7),p200(step=-7),p481(step=1)", "}", "Body {",
                "Core(){", "N:Jet(angle=a100,power=p200){", "}", "}", "}", "Script {", "}"}));
    QVERIFY(model.map);
    const ChipMap& map = *model.map;
    // The Jet took cell 100 and got both variables.
    const ChipStat& jet = map[100];
    QCOMPARE(jet.ChipType, kTypeJet);
    QCOMPARE(jet.Mother, kCoreCell);
    // The values follow the variable line's field order: default, min, max, step.
    QCOMPARE((std::array{jet.Angle, jet.MinAngle, jet.MaxAngle, jet.StepAngle}),
             (std::array{1.0, -2.0, 3.0, 4.0}));
    QCOMPARE((std::array{jet.Power, jet.MinPower, jet.MaxPower, jet.StepPower}),
             (std::array{5.0, 6.0, 7.0, 8.0}));
    QCOMPARE(jet.GetKeyAngle(3), int16_t{7});
    QCOMPARE(jet.GetKeyPower(3), int16_t{-7});
    // Cell 200 was named but not taken: it keeps the power variable, holding no chip.
    QCOMPARE(map[200].ChipType, kTypeEmpty);
    QCOMPARE(map[200].MaxPower, 7.0);
    QCOMPARE(map[200].GetKeyPower(3), int16_t{-7});
    // The core keeps its own range; the marker east of it keeps p481's.
    QCOMPARE(map[480].ChipType, kTypeCore);
    QCOMPARE(map[480].Angle, 9.0);
    QCOMPARE(map[480].MaxAngle, 1.0);
    // 481 and 449 come out as markers, the records east and north of the core.
    QCOMPARE(map[481].ChipType, kTypeMarkerEast);
    QCOMPARE(map[481].MinPower, -1.0);
    QCOMPARE(map[481].GetKeyPower(3), int16_t{1});
    QCOMPARE(map[449].ChipType, kTypeMarkerNorth);
    // No chip has the values of p481 (the Jet has p200's): the warning says where they stay.
    QCOMPARE(model.warnings.size(), size_t{1});
    QCOMPARE(model.warnings[0].name, std::string("p481"));
    // The warning's line is the line of p481's variable line, the fifth of the text.
    QCOMPARE(model.warnings[0].line, 5);
    QCOMPARE(model.warnings[0].keptIn, int16_t{481});
}

void TestModelTextReader::numbersRoundTrip_data() {
    QTest::addColumn<double>("value");
    // These values need full precision, extreme exponents or subnormals to be written and read
    // back unchanged.
    QTest::newRow("a third") << 1.0 / 3;
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
    QTest::newRow("10^15") << 1e15;
    QTest::newRow("18 digits") << 123456789012345678.0;
    QTest::newRow("small") << -1e-5;
    QTest::newRow("smallest below 1E-04 with digits") << 2.5e-7;
    QTest::newRow("largest double") << DBL_MAX;
    QTest::newRow("most negative double") << -DBL_MAX;
    QTest::newRow("smallest subnormal") << 5e-324;
    QTest::newRow("16 significant digits") << 0.1234567890123456;
}

// Whatever number the panel stores comes back with the same text: as a fixed
// value in the chip line and as every field of a variable line.
void TestModelTextReader::numbersRoundTrip() {
    QFETCH(double, value);
    auto map = std::make_unique<ChipMap>();
    NewEditorMap(*map);
    (*map)[480].AddChild(481, kDirEast);
    ChipStat& chip = (*map)[481];
    chip.ChipType = kTypeWheel;
    chip.Mother = 480;
    // Only the angle is given no range, so the angle is written into the chip line and the power
    // range into a variable line.
    chip.Angle = value;
    chip.Power = value;
    chip.MinPower = value;
    chip.MaxPower = value;
    chip.StepPower = value;
    const std::string text = ExportModel(*map).text;
    const ImportedModel model = Import(QByteArray::fromStdString(text));
    QVERIFY(model.map);
    // Comparing the two export texts shows that parsing the written value gave back the exact same
    // double.
    QCOMPARE(ExportModel(*model.map).text, text);
}

void TestModelTextReader::unusedVariablesWarn() {
    // steer is used by the east chip. spare is used by nothing. a100 names a cell that no chip
    // takes. keyonly appears only in key 0.
    const ImportedModel model = Import(Joined(
        {"Val{", "steer(default=0,min=-1,max=1,step=0)", "spare(default=0,min=-1,max=1,step=0)",
         "a100(default=0,min=-1,max=1,step=0)", "keyonly(default=0,min=-1,max=1,step=0)", "}",
         "Key{", "0:Dummy(step=0),keyonly(step=4)", "}", "Body {", "Core(){",
         "E:Chip(angle=steer){", "}", "}", "}", "Script {", "}"}));
    QVERIFY(model.map);
    // The warnings come in the order of the variable lines. keptIn is -1 where no cell holds the
    // values (spare and keyonly) and 100 for a100.
    QCOMPARE(model.warnings.size(), size_t{3});
    QCOMPARE(model.warnings[0].name, std::string("spare"));
    QCOMPARE(model.warnings[0].line, 3);
    QCOMPARE(model.warnings[0].keptIn, int16_t{-1});
    QCOMPARE(model.warnings[1].name, std::string("a100"));
    QCOMPARE(model.warnings[1].line, 4);
    QCOMPARE(model.warnings[1].keptIn, int16_t{100});
    QCOMPARE(model.warnings[2].name, std::string("keyonly"));
    QCOMPARE(model.warnings[2].line, 5);
    QCOMPARE(model.warnings[2].keptIn, int16_t{-1});
    QCOMPARE((*model.map)[100].ChipType, kTypeEmpty);
    // Dropped: no record holds them, so the export writes no line for them; a100
    // stays in its cell, which holds no chip.
    const std::string text = ExportModel(*model.map).text;
    QVERIFY(text.find("step=4") == std::string::npos);
    // The values of steer come out under the name a481, the cell its east chip was placed in.
    QVERIFY(text.find("a481(default=0,min=-1,max=1,step=0)") != std::string::npos);
    QVERIFY(text.find("a100(default=0,min=-1,max=1,step=0)") != std::string::npos);
}

void TestModelTextReader::refusals_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<ImportProblem>("problem");
    QTest::addColumn<QString>("value");
    using P = ImportProblem;
    QTest::newRow("empty file") << QByteArray() << 1 << P::UnexpectedEnd << "";
    QTest::newRow("not a model text")
        << ExampleWith(1, {"Values{"}) << 1 << P::ExpectedSection << "Values{";
    QTest::newRow("section header with text") << ExampleWith(6, {"Key{ 0:Dummy(step=0)"}) << 6
                                              << P::ExpectedSection << "Key{ 0:Dummy(step=0)";
    QTest::newRow("Val not closed") << ExampleWith(5, {}) << 5 << P::ExpectedClose << "Key{";
    QTest::newRow("variable with three fields")
        << ExampleWith(3, {"p449(default=100,min=0,max=1000)"}) << 3 << P::BadVariableLine
        << "p449(default=100,min=0,max=1000)";
    QTest::newRow("variable fields in another order")
        << ExampleWith(3, {"p449(min=0,default=100,max=1000,step=50)"}) << 3 << P::BadVariableLine
        << "p449(min=0,default=100,max=1000,step=50)";
    QTest::newRow("name starting with a digit")
        << ExampleWith(3, {"4wd(default=0,min=0,max=1,step=0)"}) << 3 << P::BadName << "4wd";
    QTest::newRow("name with a blank")
        << ExampleWith(3, {"p 449(default=0,min=0,max=1,step=0)"}) << 3 << P::BadName << "p 449";
    QTest::newRow("Dummy with other values")
        << ExampleWith(2, {"Dummy(default=1,min=0,max=0,step=0)"}) << 2 << P::ReservedName
        << "Dummy";
    QTest::newRow("variable defined twice")
        << ExampleWith(4, {kExample[3], "a481(default=1,min=0,max=1,step=0)"}) << 5
        << P::DuplicateVariable << "a481";
    QTest::newRow("two Dummy lines")
        << ExampleWith(2, {kExample[1], kExample[1]}) << 3 << P::DuplicateVariable << "Dummy";
    for (const char* number : {"1O0", "+5", "0x10", "1e", "--1", "1.2.3", "", ".", "inf"}) {
        QTest::addRow("number %s", number)
            << ExampleWith(3, {QString("p449(default=%1,min=0,max=1000,step=50)").arg(number)}) << 3
            << P::BadNumber << number;
    }
    QTest::newRow("key line without Dummy")
        << ExampleWith(7, {"0:p449(step=500)"}) << 7 << P::BadKeyLine << "0:p449(step=500)";
    QTest::newRow("key 10") << ExampleWith(16, {"10:Dummy(step=0)"}) << 16 << P::BadKeyLine
                            << "10:Dummy(step=0)";
    // The value reported is the entry itself, leading comma included, not the whole line.
    QTest::newRow("key entry without step=")
        << ExampleWith(8, {"1:Dummy(step=0),a481(-5)"}) << 8 << P::BadKeyLine << ",a481(-5)";
    QTest::newRow("key entry not closed") << ExampleWith(8, {"1:Dummy(step=0),a481(step=-5"}) << 8
                                          << P::BadKeyLine << ",a481(step=-5";
    QTest::newRow("key twice") << ExampleWith(9, {"1:Dummy(step=0)"}) << 9 << P::DuplicateKey
                               << "1";
    // Key steps must be whole numbers within -32768 to 32767; anything else is refused with the
    // written text.
    QTest::newRow("key step above 32767") << ExampleWith(9, {"2:Dummy(step=0),a481(step=32768)"})
                                          << 9 << P::KeyStepOutOfRange << "32768";
    QTest::newRow("key step below -32768") << ExampleWith(9, {"2:Dummy(step=0),a481(step=-32769)"})
                                           << 9 << P::KeyStepOutOfRange << "-32769";
    QTest::newRow("key step with a fraction")
        << ExampleWith(9, {"2:Dummy(step=0),a481(step=2.5)"}) << 9 << P::KeyStepOutOfRange << "2.5";
    QTest::newRow("key entry twice in one line")
        << ExampleWith(9, {"2:Dummy(step=0),a481(step=1),p449(step=1),a481(step=2)"}) << 9
        << P::DuplicateKeyEntry << "a481";
    QTest::newRow("key of an undefined variable")
        << ExampleWith(9, {"2:Dummy(step=0),a999(step=1)"}) << 9 << P::UndefinedVariable << "a999";
    QTest::newRow("unknown kind") << ExampleWith(20, {"E:Wing(angle=a481){"}) << 20
                                  << P::UnknownKind << "Wing";
    QTest::newRow("kind in lower case")
        << ExampleWith(20, {"E:chip(angle=a481){"}) << 20 << P::UnknownKind << "chip";
    QTest::newRow("unknown direction")
        << ExampleWith(20, {"X:Chip(angle=a481){"}) << 20 << P::BadDirection << "X";
    QTest::newRow("no direction") << ExampleWith(20, {"Chip(angle=a481){"}) << 20 << P::BadChipLine
                                  << "Chip(angle=a481){";
    QTest::newRow("no opening brace")
        << ExampleWith(20, {"E:Chip(angle=a481)"}) << 20 << P::BadChipLine << "E:Chip(angle=a481)";
    QTest::newRow("trailing comma") << ExampleWith(20, {"E:Chip(angle=a481,){"}) << 20
                                    << P::BadChipLine << "E:Chip(angle=a481,){";
    QTest::newRow("parameter without value")
        << ExampleWith(20, {"E:Chip(angle){"}) << 20 << P::BadChipLine << "E:Chip(angle){";
    // The value shows the control byte as '?', while the line is refused as a whole.
    QTest::newRow("control character") << ExampleWith(20, {"E:Chip(angle=a481)\x01{"}) << 20
                                       << P::BadChipLine << "E:Chip(angle=a481)?{";
    QTest::newRow("unknown parameter")
        << ExampleWith(20, {"E:Chip(speed=5){"}) << 20 << P::UnknownParameter << "speed=5";
    QTest::newRow("parameter twice") << ExampleWith(20, {"E:Chip(angle=a481,angle=5){"}) << 20
                                     << P::DuplicateParameter << "angle";
    QTest::newRow("colour twice") << ExampleWith(22, {"N:Jet(color=#1,color=#2){"}) << 22
                                  << P::DuplicateParameter << "color";
    QTest::newRow("undefined variable")
        << ExampleWith(20, {"E:Chip(angle=steer){"}) << 20 << P::UndefinedVariable << "steer";
    // A line with more than one thing wrong is refused for the first of them in
    // the line, a name that no variable line defines included.
    QTest::newRow("undefined name before an unknown parameter")
        << ExampleWith(20, {"E:Chip(angle=steer,speed=5){"}) << 20 << P::UndefinedVariable
        << "steer";
    QTest::newRow("undefined power name before an undefined angle name")
        << ExampleWith(20, {"E:Chip(power=thrust,angle=steer){"}) << 20 << P::UndefinedVariable
        << "thrust";
    // DuplicateKey wins over the malformed entry later in the same line.
    QTest::newRow("key twice, with a wrong entry")
        << ExampleWith(9, {"1:Dummy(step=0),a481(-5)"}) << 9 << P::DuplicateKey << "1";
    QTest::newRow("undefined key entry before a wrong step")
        << ExampleWith(9, {"2:Dummy(step=0),a999(step=1),a481(step=x)"}) << 9
        << P::UndefinedVariable << "a999";
    QTest::newRow("key entry twice before a wrong entry")
        << ExampleWith(9, {"2:Dummy(step=0),a481(step=1),a481(step=2),p449"}) << 9
        << P::DuplicateKeyEntry << "a481";
    // a-1 starts like a name but is not one, so it is refused as a name; -a1 starts like a number,
    // so it is refused as a number.
    QTest::newRow("angle neither number nor name")
        << ExampleWith(20, {"E:Chip(angle=a-1){"}) << 20 << P::BadName << "a-1";
    QTest::newRow("angle not a number")
        << ExampleWith(20, {"E:Chip(angle=-a1){"}) << 20 << P::BadNumber << "-a1";
    // Refused: seven digits, no digits, no '#', a non-hex digit, and a sign.
    for (const char* colour : {"#1234567", "#", "FF0000", "#FG0000", "#-1"}) {
        QTest::addRow("colour %s", colour)
            << ExampleWith(22, {QString("N:Jet(color=%1){").arg(colour)}) << 22 << P::BadColor
            << colour;
    }
    QTest::newRow("core with parameters")
        << ExampleWith(19, {"Core(angle=5){"}) << 19 << P::CoreParameters << "Core(angle=5){";
    QTest::newRow("core with a direction")
        << ExampleWith(20, {"S:Core(){"}) << 20 << P::CoreParameters << "S:Core(){";
    QTest::newRow("root hanging north")
        << ExampleWith(19, {"N:Chip(){"}) << 19 << P::BadRoot << "N:Chip(){";
    QTest::newRow("second core") << ExampleWith(24, {"}", "Core(){", "}"}) << 25 << P::SecondRoot
                                 << "Core(){";
    QTest::newRow("empty body") << Joined(kExample.mid(0, 18) + QStringList{"}", "Script {", "}"})
                                << 19 << P::NoRoot << "";
    QStringList unclosed = kExample;
    unclosed.remove(23, 2);
    QTest::newRow("core block not closed") << Joined(unclosed) << 24 << P::UnclosedBlock << "19";
    QTest::newRow("file ends in a block")
        << Joined(kExample.mid(0, 22)) << 23 << P::UnclosedBlock << "22";
    QTest::newRow("body not closed") << ExampleWith(25, {}) << 25 << P::ExpectedClose << "Script {";
    QTest::newRow("file ends before the script")
        << Joined(kExample.mid(0, 25)) << 26 << P::UnexpectedEnd << "";
    QTest::newRow("script not empty")
        << ExampleWith(27, {"x=1", "}"}) << 27 << P::ScriptNotEmpty << "x=1";
    QTest::newRow("text after the script")
        << ExampleWith(27, {"}", "Val{"}) << 28 << P::TextAfterEnd << "Val{";
    QStringList everyCell;
    // a0 to a960 reserve all 961 cells, so a chip line naming no variable finds no cell.
    for (int i = 0; i < kMapCells; ++i) {
        everyCell << QString("a%1(default=0,min=0,max=1,step=0)").arg(i);
    }
    QTest::newRow("no free cell left")
        << Model(everyCell, {"E:Chip(){", "}"}) << 968 << P::NoRoomForChip << "E:Chip(){";
    // The refusal comes at the first chip line and not at the later unknown kind. The cell is
    // looked for when that line is read, before the lines after it are checked.
    QTest::newRow("no free cell left, before a wrong line")
        << Model(everyCell, {"E:Chip(){", "}", "E:Wing(){", "}"}) << 968 << P::NoRoomForChip
        << "E:Chip(){";
    QTest::newRow("more blocks than the map has cells")
        << Model({}, {Repeated("E:Chip(){", kMapCells), Repeated("}", kMapCells)}) << 6 + kMapCells
        << P::NoRoomForChip << "E:Chip(){";
}

void TestModelTextReader::refusals() {
    // Each row must be refused at exactly the given line, with that problem and that value text.
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(ImportProblem, problem);
    QFETCH(QString, value);
    ImportResult result = ImportModelText(text.toStdString());
    const auto* err = std::get_if<ImportError>(&result);
    QVERIFY(err);
    QCOMPARE(err->line, line);
    QCOMPARE(static_cast<int>(err->problem), static_cast<int>(problem));
    QCOMPARE(QString::fromStdString(err->value), value);
}

// A refusal where a section should begin asks for its header as the export
// writes it ("Body {", "Script {"), so that a hand edit can copy it.
void TestModelTextReader::headerAskedForAsExported_data() {
    // For each header there are two rows: the text cut off just before it, and the header line
    // replaced by "Other{". Both must report the header as expected.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    for (const QString& header :
         {QStringLiteral("Key{"), QStringLiteral("Body {"), QStringLiteral("Script {")}) {
        // indexOf gives the 0-based index of the header, so mid(0, at) keeps the lines before it,
        // and at + 1 is its 1-based line number for ExampleWith.
        const qsizetype at = kExample.indexOf(header);
        QTest::addRow("cut short before %s", qPrintable(header))
            << Joined(kExample.mid(0, at)) << header;
        QTest::addRow("another line for %s", qPrintable(header))
            << ExampleWith(int(at + 1), {QStringLiteral("Other{")}) << header;
    }
}

void TestModelTextReader::headerAskedForAsExported() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    ImportResult result = ImportModelText(text.toStdString());
    const auto* err = std::get_if<ImportError>(&result);
    QVERIFY(err);
    QCOMPARE(QString::fromStdString(err->expected), expected);
    // The message must contain the expected header in 「」 brackets; on failure, QVERIFY2 shows the
    // full message.
    QVERIFY2(ImportErrorText("m.txt", *err).find("「" + expected.toStdString() + "」") !=
                 std::string::npos,
             ImportErrorText("m.txt", *err).c_str());
}

void TestModelTextReader::lineLimit_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line"); // where it is refused, 0 for a text that is read
    // Every padded line is ASCII, so its QString length equals its byte count and can be set
    // against this limit.
    const qsizetype limit = qsizetype(LineReader::kMaxLine);
    const QString variable = kExample[3];
    QTest::newRow("a line of the limit's length, its blanks included")
        << ExampleWith(4, {variable + QString(limit - variable.size(), ' ')}) << 0;
    QTest::newRow("one byte more, in a section")
        << ExampleWith(4, {variable + QString(limit - variable.size() + 1, ' ')}) << 4;
    QTest::newRow("a blank line beyond the limit")
        << ExampleWith(18, {QString(limit + 1, ' '), kExample[17]}) << 18;
    QTest::newRow("beyond the limit where a header is expected")
        << ExampleWith(18, {QString(limit + 1, 'x')}) << 18;
    QTest::newRow("beyond the limit in the body")
        << ExampleWith(20, {QString(limit + 1, '\t')}) << 20;
    QTest::newRow("beyond the limit after the script")
        << Joined(kExample + QStringList{QString(limit + 1, 'x')}) << 28;
}

// A line longer than LineReader's limit is refused at that line with the words
// the project file uses for one; a line of the limit's length is read.
void TestModelTextReader::lineLimit() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    ImportResult result = ImportModelText(text.toStdString());
    const auto* err = std::get_if<ImportError>(&result);
    // A refusal must occur exactly when the row gives a line other than 0.
    QCOMPARE(err != nullptr, line != 0);
    if (err) {
        QCOMPARE(err->line, line);
        QCOMPARE(static_cast<int>(err->problem), static_cast<int>(ImportProblem::LineTooLong));
        QCOMPARE(err->value, std::string());
        // The words for this refusal must equal those the project file reader gives for a long
        // line at the same line.
        QCOMPARE(ImportProblemText(*err),
                 ReadProblemText(ReadError::At(ReadProblem::LineTooLong, line, {})));
    }
}

// QTEST_APPLESS_MAIN runs the tests without creating a Qt application object.
QTEST_APPLESS_MAIN(TestModelTextReader)
#include "test_modeltextreader.moc"
