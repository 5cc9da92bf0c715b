#include "TestSupport.h"
#include "io/Messages.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <memory>
#include <variant>

using namespace qve;
using namespace qvetest;

namespace {

std::unique_ptr<ChipMap> ReadOk(const QByteArray& bytes) {
    ReadResult result = ParseProject(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), kFileVersion);
    if (auto* error = std::get_if<ReadError>(&result)) {
        qWarning("refused: line %d: %s", error->line, ReadProblemText(*error).c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<ChipMap>>(result));
}

ReadError ReadRefused(const QByteArray& bytes) {
    ReadResult result = ParseProject(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), kFileVersion);
    if (auto* error = std::get_if<ReadError>(&result)) {
        return *error;
    }
    ReadError none;
    none.line = -1;
    return none;
}

// The example project with line `line` (1-based) replaced.
QByteArray ExampleWithLine(int line, const QByteArray& text) {
    QList<QByteArray> lines = Bytes(Fixture("example.qve")).split('\n');
    lines[line - 1] = text + "\r";
    return lines.join('\n');
}

int ChipLine(int field) {
    return 15398 + field;
} // block of cell 481 in the example
int CoreLine(int field) {
    return 15362 + field;
} // block of cell 480

} // namespace

class TestProjectFile : public QObject {
    Q_OBJECT
  private slots:
    void writesGoldenFiles_data();
    void writesGoldenFiles();
    void readsGoldenFiles_data();
    void readsGoldenFiles();
    void roundTripKeepsEverythingButMarkers();
    void versionLine_data();
    void versionLine();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void acceptsWhatTheEditorMayWrite();
    void missingFile();
};

void TestProjectFile::writesGoldenFiles_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("new editor: 1 + 961 * 32 lines") << "new_editor.qve";
    QTest::newRow("example with links and markers") << "example.qve";
}

void TestProjectFile::writesGoldenFiles() {
    QFETCH(QString, fixture);
    auto map = std::make_unique<ChipMap>();
    fixture == "new_editor.qve" ? NewEditorMap(*map) : ExampleMap(*map);
    const std::string text = ProjectText(*map, kFileVersion);
    const QByteArray expected = Bytes(Fixture(fixture.toUtf8().constData()));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QByteArray::fromStdString(text), expected);
}

void TestProjectFile::readsGoldenFiles_data() {
    writesGoldenFiles_data();
}

void TestProjectFile::readsGoldenFiles() {
    QFETCH(QString, fixture);
    auto expected = std::make_unique<ChipMap>();
    fixture == "new_editor.qve" ? NewEditorMap(*expected) : ExampleMap(*expected);
    WithoutMarkers(*expected);
    auto map = ReadOk(Bytes(Fixture(fixture.toUtf8().constData())));
    QVERIFY(map);
    for (int i = 0; i < kMapCells; ++i) {
        QVERIFY2((*map)[i] == (*expected)[i], qPrintable(QString("cell %1").arg(i)));
    }
}

void TestProjectFile::roundTripKeepsEverythingButMarkers() {
    auto map = std::make_unique<ChipMap>();
    ExampleMap(*map);
    ChipStat& chip = (*map)[481];
    chip.AddChild(482, kDirEast);
    chip.AddChild(-1, -1);
    chip.AddChild(450, kDirNorth);
    chip.SetChild(1, -1, -1); // an emptied slot between two used ones stays in its place
    chip.Angle = 0.1234567890123456789;
    chip.Power = -2.5e-7;
    chip.StepPower = 1e20;
    chip.Color = 16711680; // pure blue from the picker
    chip.SetKeyPower(9, -32768);
    chip.SetKeyAngle(9, 32767);
    (*map)[0].ChipType = kTypeRudderf;
    (*map)[960].Mother = 959;

    auto back = ReadOk(QByteArray::fromStdString(ProjectText(*map, kFileVersion)));
    QVERIFY(back);
    const ChipStat& read = (*back)[481];
    // More than 15 significant digits come back rounded to 15.
    QCOMPARE(read.Angle, 0.123456789012346);
    QCOMPARE(read.Color, 16711680.0);
    QCOMPARE(read.ChildNum, int16_t{2});
    QCOMPARE(read.GetChildVal(1), int16_t{-1});
    QCOMPARE(read.GetChildVal(2), int16_t{450});
    QCOMPARE(read.GetChildVec(2), kDirNorth);
    chip.Angle = 0.123456789012346;
    WithoutMarkers(*map);
    for (int i = 0; i < kMapCells; ++i) {
        QVERIFY2((*back)[i] == (*map)[i], qPrintable(QString("cell %1").arg(i)));
    }
}

void TestProjectFile::versionLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("as written") << QByteArray(" .15 ") << true;
    QTest::newRow("0.150") << QByteArray("0.150") << true;
    QTest::newRow("blanks inside") << QByteArray(" 0 . 1 5") << true;
    QTest::newRow("0.16") << QByteArray(" .16 ") << false;
    QTest::newRow("a word") << QByteArray("qve") << false;
    QTest::newRow("empty line") << QByteArray("") << false;
}

void TestProjectFile::versionLine() {
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    const QByteArray bytes = ExampleWithLine(1, line);
    if (accepted) {
        QVERIFY(ReadOk(bytes));
        return;
    }
    const ReadError error = ReadRefused(bytes);
    QVERIFY(error.isVersionMismatch());
    QCOMPARE(error.line, 1);
    QCOMPARE(ReadErrorText("x.qve", error), std::string("ファイルのバージョンが違います"));
}

void TestProjectFile::refusesDamagedFiles_data() {
    QTest::addColumn<QString>("fixture"); // empty: the example with one line replaced
    QTest::addColumn<int>("editLine");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("line");
    auto fixture = [](const char* name, ReadProblem p, int line) {
        QTest::newRow(name) << QString(name) << 0 << QByteArray() << int(p) << line;
    };
    fixture("refuse_version.qve", ReadProblem::VersionMismatch, 1);
    fixture("refuse_truncated.qve", ReadProblem::EndOfFile, ChipLine(3));
    fixture("refuse_type_overflow.qve", ReadProblem::OutOfRange16, ChipLine(0));
    fixture("refuse_type_8.qve", ReadProblem::BadType, ChipLine(0));
    fixture("refuse_type_negative.qve", ReadProblem::BadType, ChipLine(0));
    fixture("refuse_mother.qve", ReadProblem::BadMother, ChipLine(10));
    fixture("refuse_childnum.qve", ReadProblem::BadChildNum, ChipLine(11));
    fixture("refuse_key_overflow.qve", ReadProblem::OutOfRange16, ChipLine(12));
    fixture("refuse_child_index.qve", ReadProblem::BadChildIndex, CoreLine(34));
    fixture("refuse_child_direction.qve", ReadProblem::BadDirection, CoreLine(35));
    auto edit = [](const char* name, int line, const char* text, ReadProblem p, int at = 0) {
        QTest::newRow(name) << QString() << line << QByteArray(text) << int(p) << (at ? at : line);
    };
    edit("type rounds to 32768", ChipLine(0), "32767.5", ReadProblem::OutOfRange16);
    edit("mother -2", ChipLine(10), "-2", ReadProblem::BadMother);
    edit("mother overflows", ChipLine(10), "-40000", ReadProblem::OutOfRange16);
    edit("childnum overflows", ChipLine(11), "1e9", ReadProblem::OutOfRange16);
    edit("used slot names -2", CoreLine(32), "-2", ReadProblem::BadChildIndex);
    edit("used slot with direction -1", CoreLine(33), "-1", ReadProblem::BadDirection);
    edit("slot index overflows", CoreLine(32), "&H7FFFFFFF", ReadProblem::OutOfRange16);
    // The last record asks for more slot lines than the file holds.
    edit("childnum beyond the file", 30737, "32767", ReadProblem::EndOfFile, 30758);
    QTest::newRow("empty file") << QString("<empty>") << 0 << QByteArray()
                                << int(ReadProblem::EndOfFile) << 1;
}

void TestProjectFile::refusesDamagedFiles() {
    QFETCH(QString, fixture);
    QFETCH(int, editLine);
    QFETCH(QByteArray, replacement);
    QFETCH(int, problem);
    QFETCH(int, line);
    QByteArray bytes;
    if (fixture == "<empty>") {
        bytes = "";
    } else if (fixture.isEmpty()) {
        bytes = ExampleWithLine(editLine, replacement);
    } else {
        bytes = Bytes(Fixture(fixture.toUtf8().constData()));
        QVERIFY(!bytes.isEmpty());
    }
    const ReadError error = ReadRefused(bytes);
    QCOMPARE(int(error.problem), problem);
    QCOMPARE(error.line, line);
    const std::string text = ReadErrorText("/tmp/my model.qve", error);
    if (!error.isVersionMismatch()) {
        QVERIFY2(text.find("「/tmp/my model.qve」") != std::string::npos, text.c_str());
        QVERIFY2(text.find(std::to_string(line) + "行目") != std::string::npos, text.c_str());
    }
}

void TestProjectFile::acceptsWhatTheEditorMayWrite() {
    // LF alone, 0.150, fractions, lines without a number, a link cycle, a chip
    // listed twice, a slot naming an empty cell, a chip no link reaches, a
    // marker code above 14 and lines after the last record.
    auto map = ReadOk(Bytes(Fixture("accepted.qve")));
    QVERIFY(map);
    const ChipStat& chip = (*map)[481];
    QCOMPARE(chip.ChipType, kTypeChip);         // .4 rounds to 0
    QCOMPARE(chip.Angle, 2.5);                  // doubles are not rounded
    QCOMPARE(chip.Mother, int16_t{480});        // 480.4
    QCOMPARE(chip.GetKeyAngle(0), int16_t{2});  // 2.5 rounds half to even
    QCOMPARE(chip.GetKeyAngle(1), int16_t{-4}); // -3.5
    QCOMPARE(chip.GetChildVal(0), int16_t{480});
    QCOMPARE((*map)[449].Power, 0.0); // an empty line
    QCOMPARE((*map)[449].Color, 255.0);
    QCOMPARE((*map)[100].GetKeyPower(9), int16_t{7}); // 7xyz
    QCOMPARE((*map)[200].ChipType, kTypeEmpty);       // 14.6 -> 15 -> 10
    QCOMPARE((*map)[479].ChipType, kTypeEmpty);       // a saved marker
    QCOMPARE((*map)[480].ChildNum, int16_t{3});
    QCOMPARE((*map)[480].GetChildVal(3), int16_t{500});
}

void TestProjectFile::missingFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("nothing.qve").toStdString();
    ReadResult result = ReadProjectFile(path, kFileVersion);
    auto* error = std::get_if<ReadError>(&result);
    QVERIFY(error);
    QCOMPARE(int(error->problem), int(ReadProblem::CannotOpen));
    QVERIFY(!error->systemReason.empty());
    QVERIFY(ReadErrorText(path, *error).find(path) != std::string::npos);
    // A folder is not a project file either.
    result = ReadProjectFile(dir.path().toStdString(), kFileVersion);
    QVERIFY(std::holds_alternative<ReadError>(result));
}

QTEST_APPLESS_MAIN(TestProjectFile)
#include "test_projectfile.moc"
