// SPDX-License-Identifier: GPL-3.0-or-later
// The model text export: golden files byte for byte, each chip's parameters,
// the core's values, a walk that ends on any map, and a map without a core.
#include "TestMaps.h"
#include "TestSupport.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <memory>
#include <variant>

using namespace qve;
using namespace qvetest;

namespace {

// Parses a fixture as a project of the current file version. The parse gives either a map or a
// refusal, and a refusal comes back as a null pointer, so the caller's QVERIFY(map) fails the row
// instead of dereferencing nothing.
std::unique_ptr<ChipMap> ReadFixture(const char* name) {
    const QByteArray bytes = Bytes(Fixture(name));
    ReadResult result = ParseProject(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), kFileVersion);
    if (auto* map = std::get_if<std::unique_ptr<ChipMap>>(&result)) {
        return std::move(*map);
    }
    return nullptr;
}

// Splits an exported text into lines without their CR LF endings: it splits at each LF, drops the
// empty piece after the final LF, and chops the CR from each line. For "a" CR LF "b" CR LF, the
// split gives "a" CR, "b" CR and an empty piece, and the result is "a" and "b". Every line must
// end in CR LF, or it loses its last real character.
QList<QByteArray> Lines(const std::string& text) {
    QList<QByteArray> lines = QByteArray::fromStdString(text).split('\n');
    lines.removeLast(); // after the final CR LF
    for (auto& line : lines) {
        line.chop(1);
    }
    return lines;
}

// The lines between "Body {" and the closing "}" of the body section.
QList<QByteArray> BodyLines(const std::string& text) {
    const QList<QByteArray> lines = Lines(text);
    const auto begin = lines.indexOf("Body {") + 1;
    return lines.mid(begin, lines.size() - 3 - begin);
}

} // namespace

class TestModelText : public QObject {
    Q_OBJECT
  private slots:
    void goldenFiles_data();
    void goldenFiles();
    void chipParameters_data();
    void chipParameters();
    void coreKeepsItsValuesOutOfTheBody();
    void walkIsGuarded_data();
    void walkIsGuarded();
    void coreMissing_data();
    void coreMissing();
};

// Each row pairs a project fixture with the model text its export must equal and the chip count
// the export reports. An empty project name stands for the map a new editor starts with.
void TestModelText::goldenFiles_data() {
    QTest::addColumn<QString>("project"); // empty: a new editor's map
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("chipSum");
    QTest::newRow("new editor, 21 lines") << QString() << "new_editor.txt" << 1;
    QTest::newRow("27-line example") << "example.qve"
                                     << "example.txt" << 3;
    QTest::newRow("accepted oddities") << "accepted.qve"
                                       << "accepted.txt" << 3;
    QTest::newRow("513 chips") << "many_chips.qve"
                               << "many_chips.txt" << 513;
}

// The expected file is checked to be non-empty so that a fixture that could not be read fails on
// its own line. Otherwise it would fail inside the byte comparison, which also covers every tab
// and CR LF.
void TestModelText::goldenFiles() {
    QFETCH(QString, project);
    QFETCH(QString, model);
    QFETCH(int, chipSum);
    std::unique_ptr<ChipMap> map;
    if (project.isEmpty()) {
        map = std::make_unique<ChipMap>();
        NewEditorMap(*map);
    } else {
        map = ReadFixture(project.toUtf8().constData());
    }
    QVERIFY(map);
    const ModelExport result = ExportModel(*map);
    QVERIFY(!result.error);
    const QByteArray expected = Bytes(Fixture(model.toUtf8().constData()));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QByteArray::fromStdString(result.text), expected);
    QCOMPARE(int(result.ChipSum), chipSum);
}

// Each row sets up one chip, cell 481 hung from the core. It gives that chip's body line, the Val
// lines and key 0's line. A parameter whose min and max differ becomes a variable named a481 or
// p481 and keeps its key steps. When min and max are equal, a non-zero value is written as a
// number, a zero is not written, and the steps are dropped. A colour of -1 writes no colour. The
// direction letter follows vec: 0 is E, 1 is W, 2 is S and 3 is N.
void TestModelText::chipParameters_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("vec");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("minAngle");
    QTest::addColumn<double>("maxAngle");
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("minPower");
    QTest::addColumn<double>("maxPower");
    QTest::addColumn<double>("color");
    QTest::addColumn<QByteArray>("chipLine");
    QTest::addColumn<QByteArray>(
        "variables"); // the Val section's lines after the dummy, joined by |
    QTest::addColumn<QByteArray>("key0");

    QTest::newRow("nothing to say")
        << 3 << 1 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << -1.0 << QByteArray("\t\tW:Frame(){")
        << QByteArray() << QByteArray("0:Dummy(step=0)");
    QTest::newRow("range up to 0") << 0 << 0 << 0.0 << -10.0 << 0.0 << 0.0 << 0.0 << 0.0 << -1.0
                                   << QByteArray("\t\tE:Chip(angle=a481){")
                                   << QByteArray("a481(default=0,min=-10,max=0,step=0)")
                                   << QByteArray("0:Dummy(step=0),a481(step=3)");
    QTest::newRow("fixed angle, keys unwritten")
        << 1 << 2 << 45.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << -1.0
        << QByteArray("\t\tS:Trim(angle=45){") << QByteArray() << QByteArray("0:Dummy(step=0)");
    QTest::newRow("fixed power and colour") << 5 << 3 << 0.0 << 0.0 << 0.0 << 7.5 << 0.0 << 0.0
                                            << 0.0 << QByteArray("\t\tN:Jet(color=#0,power=7.5){")
                                            << QByteArray() << QByteArray("0:Dummy(step=0)");
    QTest::newRow("all three, ranges")
        << 7 << 0 << 1.5 << -2.0 << 2.0 << 3.0 << 1.0 << 5.0 << 255.0
        << QByteArray("\t\tE:Rudderf(angle=a481,color=#FF0000,power=p481){")
        << QByteArray("a481(default=1.5,min=-2,max=2,step=0)|p481(default=3,min=1,max=5,step=0)")
        << QByteArray("0:Dummy(step=0),a481(step=3),p481(step=-4)");
    QTest::newRow("pure green") << 4 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                << double(0xFF00) << QByteArray("\t\tE:Wheel(color=#FF00){")
                                << QByteArray() << QByteArray("0:Dummy(step=0)");
    QTest::newRow("pure blue") << 2 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 16711680.0
                               << QByteArray("\t\tE:Rudder(color=#FF){") << QByteArray()
                               << QByteArray("0:Dummy(step=0)");
    // The colour is stored as red + 256 * green + 65536 * blue and written as hex digits in red,
    // green, blue order, without leading zeros. So 0x112233 is red 0x33, green 0x22 and blue 0x11,
    // written as #332211.
    QTest::newRow("red 33 green 22 blue 11")
        << 6 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << double(0x112233)
        << QByteArray("\t\tE:Trimf(color=#332211){") << QByteArray()
        << QByteArray("0:Dummy(step=0)");
    // Numbers no picker gives, from an edited project file: still a colour.
    QTest::newRow("colour beyond 24 bits")
        << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << (16777216.0 + 255.0)
        << QByteArray("\t\tE:Chip(color=#FF0000){") << QByteArray()
        << QByteArray("0:Dummy(step=0)");
    // These rows expect a value outside 24 bits to wrap into them: -2 becomes 0xFFFFFE, which is
    // red FE, green FF and blue FF, so #FEFFFF. Likewise 16777216 + 255 becomes 255, so #FF0000,
    // and 1e300 still yields a colour, #0.
    QTest::newRow("negative colour") << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << -2.0
                                     << QByteArray("\t\tE:Chip(color=#FEFFFF){") << QByteArray()
                                     << QByteArray("0:Dummy(step=0)");
    QTest::newRow("huge colour") << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1e300
                                 << QByteArray("\t\tE:Chip(color=#0){") << QByteArray()
                                 << QByteArray("0:Dummy(step=0)");
}

// Hangs cell 481 from the core with the row's direction and type, then sets its fields. Key 0 gets
// an angle step of 3 and a power step of -4, which the key line keeps only for parameters that
// became variables.
void TestModelText::chipParameters() {
    QFETCH(int, type);
    QFETCH(int, vec);
    QFETCH(double, angle);
    QFETCH(double, minAngle);
    QFETCH(double, maxAngle);
    QFETCH(double, power);
    QFETCH(double, minPower);
    QFETCH(double, maxPower);
    QFETCH(double, color);
    QFETCH(QByteArray, chipLine);
    QFETCH(QByteArray, variables);
    QFETCH(QByteArray, key0);
    auto map = NewEditorMap();
    Hang(*map, kCoreCell, 481, int16_t(vec), int16_t(type));
    ChipStat& chip = (*map)[481];
    chip.Angle = angle;
    chip.MinAngle = minAngle;
    chip.MaxAngle = maxAngle;
    chip.Power = power;
    chip.MinPower = minPower;
    chip.MaxPower = maxPower;
    chip.Color = color;
    chip.SetKeyAngle(0, 3);
    chip.SetKeyPower(0, -4);
    const ModelExport result = ExportModel(*map);
    const QList<QByteArray> lines = Lines(result.text);
    QCOMPARE(BodyLines(result.text).value(1), chipLine);
    // valEnd is the first lone closing brace, which ends the Val section. The Val lines start at
    // index 2, after the section's opening and the dummy, and key 0 sits two lines past valEnd.
    // value() gives an empty array past the end, so a short text fails the comparison instead of
    // crashing.
    const auto valEnd = lines.indexOf("}");
    QCOMPARE(lines.mid(2, valEnd - 2).join('|'), variables);
    QCOMPARE(lines.value(valEnd + 2), key0);
}

// The core's angle range of 0 to 10 makes the variable a480 with default 5. With that one
// variable, the Val section closes at index 3, so keys 0 to 9 fill indexes 5 to 14, and key 9's
// step appears at 14. The core's colour and power never reach the body.
void TestModelText::coreKeepsItsValuesOutOfTheBody() {
    auto map = std::make_unique<ChipMap>();
    NewEditorMap(*map);
    ChipStat& core = (*map)[480];
    core.Angle = 5;
    core.MaxAngle = 10;
    core.Color = 255;
    core.Power = 3;
    core.SetKeyAngle(9, 2);
    const ModelExport result = ExportModel(*map);
    const QList<QByteArray> lines = Lines(result.text);
    QCOMPARE(lines.value(2), QByteArray("a480(default=5,min=0,max=10,step=0)"));
    QCOMPARE(lines.value(14), QByteArray("9:Dummy(step=0),a480(step=2)"));
    QCOMPARE(BodyLines(result.text), (QList<QByteArray>{"\tCore(){", "\t}"}));
}

// Each edit breaks links in the example map, whose core holds Chip 481 to the east and Jet 449 to
// the north. A link that points back, at itself, twice, at an emptied cell, at a marker or outside
// the map is passed over. Each such row leaves the same body and three chips.
void TestModelText::walkIsGuarded_data() {
    QTest::addColumn<MapEdit>("damage"); // to the example map
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("chipSum");
    const QByteArray both = "\tCore(){|\t\tE:Chip(angle=a481){|\t\t}|\t\tN:Jet(angle=90,color=#"
                            "FF0000,power=p449){|\t\t}|\t}";
    QTest::newRow("child links back to the core")
        << MapEdit([](ChipMap& m) { m[481].AddChild(480, kDirWest); }) << both << 3;
    QTest::newRow("chip links to itself")
        << MapEdit([](ChipMap& m) { m[481].AddChild(481, kDirEast); }) << both << 3;
    QTest::newRow("chip listed twice")
        << MapEdit([](ChipMap& m) { m[480].AddChild(481, kDirEast); }) << both << 3;
    // The first parent the walk meets writes it; the second leaves no trace.
    QTest::newRow("chip listed by two parents")
        << MapEdit([](ChipMap& m) { m[481].AddChild(449, kDirNorth); })
        << QByteArray("\tCore(){|\t\tE:Chip(angle=a481){|\t\t\tN:Jet(angle=90,color=#FF0000,power="
                      "p449){|\t\t\t}|\t\t}|\t}")
        << 3;
    QTest::newRow("slot names an emptied cell (after a Cut)")
        << MapEdit([](ChipMap& m) { m[480].AddChild(500, kDirSouth); }) << both << 3;
    QTest::newRow("slot names a marker")
        << MapEdit([](ChipMap& m) { m[480].AddChild(479, kDirWest); }) << both << 3;
    QTest::newRow("slot names a cell outside the map") << MapEdit([](ChipMap& m) {
        m[480].AddChild(961, kDirSouth);
        m[480].AddChild(-5, kDirSouth);
    }) << both << 3;
    // The two placeholder slots are cleared to -1 after 512 is hung, so empty slots lie between
    // the two frames. Both frames are still written under the chip, and the count rises to five.
    QTest::newRow("empty slots between used ones")
        << MapEdit([](ChipMap& m) {
               Hang(m, 481, 482, kDirEast, kTypeFrame);
               m[481].AddChild(0, 0);
               m[481].AddChild(0, 0);
               Hang(m, 481, 512, kDirSouth, kTypeFrame);
               m[481].SetChild(1, -1, -1);
               m[481].SetChild(2, -1, -1);
           })
        << QByteArray("\tCore(){|\t\tE:Chip(angle=a481){|\t\t\tE:Frame(){|\t\t\t}|\t\t\tS:Frame(){|"
                      "\t\t\t}|\t\t}|"
                      "\t\tN:Jet(angle=90,color=#FF0000,power=p449){|\t\t}|\t}")
        << 5;
}

// The text must still end with the body's close and an empty Script section, so a broken link
// never cuts the rest of the export short.
void TestModelText::walkIsGuarded() {
    QFETCH(MapEdit, damage);
    QFETCH(QByteArray, body);
    QFETCH(int, chipSum);
    auto map = std::make_unique<ChipMap>();
    ExampleMap(*map);
    damage(*map);
    const ModelExport result = ExportModel(*map);
    QCOMPARE(BodyLines(result.text).join('|'), body);
    QCOMPARE(int(result.ChipSum), chipSum);
    QVERIFY(QByteArray::fromStdString(result.text).endsWith("}\r\nScript {\r\n}\r\n"));
}

// Each row gives the centre cell a type that is not a core.
void TestModelText::coreMissing_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("deleted core") << int(kTypeEmpty);
    QTest::newRow("marker in the centre") << int(kTypeMarkerSouth);
    QTest::newRow("unused type 8") << int(kTypeUnused);
}

// With the centre's type changed, the export is refused with CoreMissing. It gives no text and a
// chip count of 0.
void TestModelText::coreMissing() {
    QFETCH(int, type);
    auto map = std::make_unique<ChipMap>();
    ExampleMap(*map);
    (*map)[480].ChipType = int16_t(type);
    const ModelExport result = ExportModel(*map);
    QVERIFY(result.error == ExportProblem::CoreMissing);
    QVERIFY(result.text.empty());
    QCOMPARE(int(result.ChipSum), 0);
}

QTEST_APPLESS_MAIN(TestModelText)
#include "test_modeltext.moc"
