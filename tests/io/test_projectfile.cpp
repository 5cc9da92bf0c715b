// SPDX-License-Identifier: GPL-3.0-or-later
// The project file: golden files written and read, the round trip, the first
// line (version, another version, no project file), damaged files refused at
// their line, what the editor may write, and reads that fail.
#include "Refusals.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "io/Messages.h"
#include "io/ProjectFile.h"
#include "model/NumText.h"

#include "io/FileAccess.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <variant>

using namespace qve;
using namespace qvetest;

namespace {

// Parses the bytes from memory against kFileVersion. On a refusal it prints the line and the
// problem text with qWarning and returns null, so a failing QVERIFY(map) still shows why the file
// was refused.
std::unique_ptr<ChipMap> ReadOk(const QByteArray& bytes) {
    // The view is built with the explicit size, so it covers exactly the array's bytes, including
    // any NUL bytes inside a row's text.
    ReadResult result = ParseProject(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), kFileVersion);
    if (auto* error = std::get_if<ReadError>(&result)) {
        qWarning("refused: line %d: %s", error->line, ReadProblemText(*error).c_str());
        return nullptr;
    }
    // std::get gives a reference to the unique_ptr held in the variant, so it has to be moved out;
    // a unique_ptr cannot be copied.
    return std::move(std::get<std::unique_ptr<ChipMap>>(result));
}

// Returns the refusal the parser gave. When the bytes are accepted instead, it returns an error
// whose line is -1, so a row's QCOMPARE on the line fails and does not read a default.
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

} // namespace

// QtTest runs the private slots in declaration order. Each name_data slot fills the table for the
// slot of the same name, which runs once per row.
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
    void valueLinesReadAsParseNum_data();
    void valueLinesReadAsParseNum();
    void readFailingAfterTheOpen();
    void missingFile();
};

// The fixture name picks both the golden file and the map builder that should produce it.
void TestProjectFile::writesGoldenFiles_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("new editor: 1 + 961 * 32 lines") << "new_editor.qve";
    QTest::newRow("example with links and markers") << "example.qve";
}

void TestProjectFile::writesGoldenFiles() {
    QFETCH(QString, fixture);
    auto map = std::make_unique<ChipMap>();
    // Any fixture other than new_editor.qve is built with ExampleMap, so a new row needs this
    // choice extended.
    fixture == "new_editor.qve" ? NewEditorMap(*map) : ExampleMap(*map);
    // The written text must match the golden file byte for byte, line endings and number spellings
    // included.
    const std::string text = ProjectText(*map, kFileVersion);
    const QByteArray expected = Bytes(Fixture(fixture.toUtf8().constData()));
    // An empty fixture would make the comparison below fail as a mismatch in the writer; this
    // check points at the missing or empty file instead.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QByteArray::fromStdString(text), expected);
}

// Reading uses the same rows as writing, so both directions are held to one set of golden files.
void TestProjectFile::readsGoldenFiles_data() {
    writesGoldenFiles_data();
}

void TestProjectFile::readsGoldenFiles() {
    QFETCH(QString, fixture);
    auto expected = std::make_unique<ChipMap>();
    fixture == "new_editor.qve" ? NewEditorMap(*expected) : ExampleMap(*expected);
    // Markers are not read back from a project file, so the expected map has them removed before
    // the comparison.
    WithoutMarkers(*expected);
    auto map = ReadOk(Bytes(Fixture(fixture.toUtf8().constData())));
    QVERIFY(map);
    // Compares cell by cell so that a failure names the cell index.
    for (int i = 0; i < kMapCells; ++i) {
        QVERIFY2((*map)[i] == (*expected)[i], qPrintable(QString("cell %1").arg(i)));
    }
}

void TestProjectFile::roundTripKeepsEverythingButMarkers() {
    auto map = std::make_unique<ChipMap>();
    ExampleMap(*map);
    ChipStat& chip = (*map)[481];
    chip.AddChild(482, kDirEast);
    // A slot of -1, -1 is appended as a slot of its own. The list becomes 482, empty, 450, and
    // ChildNum ends at 2.
    chip.AddChild(-1, -1);
    chip.AddChild(450, kDirNorth);
    chip.SetChild(1, -1, -1); // an emptied slot between two used ones stays in its place
    chip.Angle = 0.1234567890123456789;
    // Very small and very large magnitudes check that exponent spellings survive the write and the
    // read.
    chip.Power = -2.5e-7;
    chip.StepPower = 1e20;
    chip.Color = 16711680; // pure blue from the picker
    // The two limits of a 16-bit key value must come back unchanged.
    chip.SetKeyPower(9, -32768);
    chip.SetKeyAngle(9, 32767);
    (*map)[0].ChipType = kTypeRudderf;
    (*map)[960].Mother = 959;

    // Writes and reads back entirely in memory; no file is involved.
    auto back = ReadOk(QByteArray::fromStdString(ProjectText(*map, kFileVersion)));
    QVERIFY(back);
    const ChipStat& read = (*back)[481];
    // More than 15 significant digits come back rounded to 15.
    QCOMPARE(read.Angle, 0.123456789012346);
    // 16711680 is a whole number well within a double's exact range, so it returns exactly.
    QCOMPARE(read.Color, 16711680.0);
    // ChildNum 2 means three slots. The emptied middle slot is kept in its place and not squeezed
    // out.
    QCOMPARE(read.ChildNum, int16_t{2});
    QCOMPARE(read.GetChildVal(1), int16_t{-1});
    QCOMPARE(read.GetChildVal(2), int16_t{450});
    QCOMPARE(read.GetChildVec(2), kDirNorth);
    // The source is given the rounded angle and stripped of markers, so that the whole-map
    // comparison can then expect every other field unchanged.
    chip.Angle = 0.123456789012346;
    WithoutMarkers(*map);
    for (int i = 0; i < kMapCells; ++i) {
        QVERIFY2((*back)[i] == (*map)[i], qPrintable(QString("cell %1").arg(i)));
    }
}

// The problem column holds a ReadProblem as an int.
void TestProjectFile::versionLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("problem"); // -1: accepted
    const int accepted = -1;
    const int version = int(ReadProblem::VersionMismatch);
    const int notProject = int(ReadProblem::NotProjectFile);
    // Blanks around the number are ignored, and .15 matches the version.
    QTest::newRow("as written") << QByteArray(" .15 ") << accepted;
    QTest::newRow("0.150") << QByteArray("0.150") << accepted;
    // Blanks inside a number are dropped, so " 0 . 1 5" reads as 0.15, just as "12 34" reads as
    // 1234 in the value rows.
    QTest::newRow("blanks inside") << QByteArray(" 0 . 1 5") << accepted;
    QTest::newRow("text after the number") << QByteArray(" .15 x") << accepted;
    // These lines hold a number other than the version. "&H1" is read as hexadecimal 1.
    QTest::newRow("0.16") << QByteArray(" .16 ") << version;
    QTest::newRow("a whole number") << QByteArray(" 1 ") << version;
    QTest::newRow("hex") << QByteArray("&H1") << version;
    // None of these lines yields a number. An empty line is read as another kind of file, not as
    // version 0.
    QTest::newRow("a word") << QByteArray("qve") << notProject;
    QTest::newRow("empty line") << QByteArray("") << notProject;
    QTest::newRow("a lone point") << QByteArray(".") << notProject;
    QTest::newRow("a model text's first line") << QByteArray("Val{") << notProject;
}

// A first line that holds no number names another kind of file; a number other
// than the version, another version.
void TestProjectFile::versionLine() {
    QFETCH(QByteArray, line);
    QFETCH(int, problem);
    const QByteArray bytes = DamagedExample(1, line.constData());
    if (problem < 0) {
        QVERIFY(ReadOk(bytes));
        return;
    }
    const ReadError error = ReadRefused(bytes);
    QCOMPARE(int(error.problem), problem);
    QCOMPARE(error.line, 1);
    // A version mismatch gives the bare version message without the file name. The other refusal
    // names the file in 「」.
    QCOMPARE(ReadErrorText("x.qve", error),
             std::string(error.isVersionMismatch()
                             ? "ファイルのバージョンが違います"
                             : "ファイル「x.qve」はqveのプロジェクトファイルではありません"));
    QCOMPARE(ReadRefusalLine("x.qve", error),
             "ファイル「x.qve」を読み込めませんでした: 1行目: " +
                 std::string(error.isVersionMismatch()
                                 ? "ファイルのバージョンが違います"
                                 : "qveのプロジェクトファイルではありません"));
}

// Rows come from the shared kRefusals table and from local edits. Each row gives the damaged
// bytes, the line the refusal must name and a fragment its message must contain.
void TestProjectFile::refusesDamagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("problem");
    for (const Refusal& refusal : kRefusals) {
        QTest::newRow(refusal.name) << DamagedExample(refusal.at, refusal.text) << refusal.line
                                    << QByteArray(refusal.problem);
    }
    auto edit = [](const char* name, int at, const char* text, const char* problem, int line = 0) {
        QTest::newRow(name) << DamagedExample(at, text) << (line ? line : at)
                            << QByteArray(problem);
    };
    const int chip = kExampleChipBlock;
    const int core = kExampleCoreBlock;
    // 32767.5 rounds to 32768, one past the largest 16-bit value.
    edit("type rounds to 32768", chip, "32767.5", "値「32767.5」が整数の範囲");
    // -2 fits in 16 bits but is not accepted as a mother. Init leaves -1 there.
    edit("mother -2", chip + 10, "-2", "親チップの番号「-2」");
    // -40000 is below the 16-bit range, so the range problem is reported before the value is
    // checked as a mother.
    edit("mother overflows", chip + 10, "-40000", "値「-40000」が整数の範囲");
    edit("childnum overflows", chip + 11, "1e9", "値「1e9」が整数の範囲");
    // A used slot's cell may not be -2, and its direction may not be -1. The -1, -1 pair only
    // marks an empty slot.
    edit("used slot names -2", core + 32, "-2", "子チップの番号「-2」");
    edit("used slot with direction -1", core + 33, "-1", "子チップの方向「-1」");
    // Hexadecimal 7FFFFFFF is far beyond 16 bits.
    edit("slot index overflows", core + 32, "&H7FFFFFFF", "値「&H7FFFFFFF」が整数の範囲");
    // The last record asks for more slot lines than the file holds.
    edit("childnum beyond the file", 30737, "32767", "ファイルが途中で終わっています", 30758);
    edit("empty file", 1, nullptr, "ファイルが途中で終わっています");
    edit("first line beyond the line limit", 1, QByteArray(70000, 'x').constData(),
         "qveのプロジェクトファイルではありません");
    edit("a word", 1, "abc", "qveのプロジェクトファイルではありません");
    // Full-width digits and points are not read as a number.
    edit("a number in full width", 1, "．１５", "qveのプロジェクトファイルではありません");
    // A whole number after blanks is still one line, and a line may hold 65536
    // bytes, its CR not counted.
    const QByteArray blanks(65536, ' ');
    // 65536 blanks plus "5" is 65537 bytes, one over the limit.
    edit("a whole number beyond the line limit", chip + 1, (blanks + "5").constData(),
         "行が長すぎます");
    // 65535 blanks plus "12" is 65537 bytes. Turning the CR LF behind it into LF alone shows the
    // limit is enforced without relying on a CR.
    const QByteArray longest = QByteArray(65535, ' ') + "12";
    QTest::newRow("a whole number one byte beyond the limit, LF alone")
        << DamagedExample(chip + 1, longest.constData()).replace(longest + "\r\n", longest + "\n")
        << chip + 1 << QByteArray("行が長すぎます");
}

// Besides the line and the fragment, the message must quote the file name unless the version
// differs. It must also give "N行目" unless the problem is about the whole file: a version mismatch
// or not a project file.
void TestProjectFile::refusesDamagedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QByteArray, problem);
    const ReadError error = ReadRefused(bytes);
    QCOMPARE(error.line, line);
    // The path holds a blank, to show the name is quoted as it stands.
    const std::string text = ReadErrorText("/tmp/my model.qve", error);
    QVERIFY2(text.find(problem.toStdString()) != std::string::npos, text.c_str());
    if (!error.isVersionMismatch()) {
        QVERIFY2(text.find("「/tmp/my model.qve」") != std::string::npos, text.c_str());
    }
    if (!error.isVersionMismatch() && error.problem != ReadProblem::NotProjectFile) {
        QVERIFY2(text.find(std::to_string(line) + "行目") != std::string::npos, text.c_str());
    }
}

// Whole-number fields round half to even: 2.5 gives 2 and -3.5 gives -4, while .4 gives 0. Double
// fields keep their fractions.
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
    // ChildNum 3 with slot 3 naming cell 500: slots are kept as read, even one naming an empty
    // cell.
    QCOMPARE((*map)[480].ChildNum, int16_t{3});
    QCOMPARE((*map)[480].GetChildVal(3), int16_t{500});
}

// Every spelling of a value, in the chip's angle field (a double) and its first
// key step (a 16-bit integer), reads as ParseNum reads the line: the same value
// from memory and from a file read a chunk at a time.
void TestProjectFile::valueLinesReadAsParseNum_data() {
    QTest::addColumn<QByteArray>("line"); // the example's CR LF follows it
    QTest::addColumn<double>("value");
    QTest::newRow("as the editor writes it") << QByteArray(" 480 ") << 480.0;
    QTest::newRow("negative") << QByteArray("-12 ") << -12.0;
    QTest::newRow("minus zero") << QByteArray("-0 ") << -0.0;
    QTest::newRow("tabs") << QByteArray("\t12\t") << 12.0;
    QTest::newRow("no blanks") << QByteArray("7") << 7.0;
    QTest::newRow("15 digits") << QByteArray(" 123456789012345 ") << 123456789012345.0;
    // Twenty nines round to 1e20 as a double.
    QTest::newRow("20 digits") << QByteArray(" 99999999999999999999 ") << 1e20;
    QTest::newRow("a blank inside") << QByteArray("12 34") << 1234.0;
    QTest::newRow("a blank after the sign") << QByteArray("- 5") << -5.0;
    QTest::newRow("plus sign") << QByteArray("+5") << 5.0;
    QTest::newRow("text after the number") << QByteArray("7xyz") << 7.0;
    QTest::newRow("fraction") << QByteArray(" 2.5 ") << 2.5;
    QTest::newRow("exponent") << QByteArray("1e3") << 1000.0;
    // The &H prefix reads hexadecimal, so 10 is 16.
    QTest::newRow("hexadecimal") << QByteArray("&H10") << 16.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    // A second CR before the line end is treated as a blank.
    QTest::newRow("a second CR") << QByteArray("12\r") << 12.0;
    // 65535 blanks plus "4" is 65536 bytes, exactly the limit, and is accepted.
    QTest::newRow("longest line") << QByteArray(65535, ' ') + "4" << 4.0;
}

// Each spelling is checked three ways: with ParseNum directly, in the angle field read from
// memory, and in the angle field read from a file on disk.
void TestProjectFile::valueLinesReadAsParseNum() {
    QFETCH(QByteArray, line);
    QFETCH(double, value);
    const std::string_view text(line.constData(), size_t(line.size()));
    QCOMPARE(ParseNum(text), value);
    const QByteArray angle = DamagedExample(kExampleChipBlock + 1, line.constData());
    const QByteArray key = DamagedExample(kExampleChipBlock + 12, line.constData());
    // The directory and the file in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    QFile file(dir.filePath("angle.qve"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(angle) == angle.size());
    file.close();
    ReadResult fromFile = ReadProjectFile(file.fileName().toStdString(), kFileVersion);
    QVERIFY(std::holds_alternative<std::unique_ptr<ChipMap>>(fromFile));
    const std::unique_ptr<ChipMap> fromMemory = ReadOk(angle);
    for (const ChipMap* map :
         {fromMemory.get(), std::get<std::unique_ptr<ChipMap>>(fromFile).get()}) {
        QVERIFY(map);
        QCOMPARE((*map)[481].Angle, value);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is compared separately to catch
        // "-0 " losing its sign.
        QCOMPARE(std::signbit((*map)[481].Angle), std::signbit(value));
    }
    // The 16-bit key field is checked only when RoundInt yields a value. The key must then equal
    // that value, with the same rounding as the angle line.
    if (const auto step = RoundInt(value)) {
        const auto keyMap = ReadOk(key);
        QVERIFY(keyMap);
        QCOMPARE((*keyMap)[481].GetKeyAngle(0), *step);
    }
}

// A file that opens and then cannot be read is not reported as one that could
// not be opened: reading this process's own memory at its start fails (EIO).
void TestProjectFile::readFailingAfterTheOpen() {
    const std::string path = "/proc/self/mem";
    ReadOnlyFile probe;
    // Reading /proc/self/mem needs a Linux procfs that may be opened. Elsewhere the test is
    // skipped, not failed.
    if (!probe.Open(path).ok()) {
        QSKIP("/proc/self/mem cannot be opened here");
    }
    ReadResult result = ReadProjectFile(path, kFileVersion);
    auto* error = std::get_if<ReadError>(&result);
    QVERIFY(error);
    QCOMPARE(int(error->problem), int(ReadProblem::ReadFailed));
    QCOMPARE(error->line, 1);
    // The reason reported by the file layer is appended in parentheses after the read message.
    QCOMPARE(ReadErrorText(path, *error),
             "ファイル「/proc/self/mem」を読み込めませんでした: 1行目: ファイルを読み込めません(" +
                 error->file.reason + ")");
    QVERIFY(!error->file.reason.empty());
}

// A missing file is reported as CannotOpen, with a reason and with the path in the message.
void TestProjectFile::missingFile() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("nothing.qve").toStdString();
    ReadResult result = ReadProjectFile(path, kFileVersion);
    auto* error = std::get_if<ReadError>(&result);
    QVERIFY(error);
    QCOMPARE(int(error->problem), int(ReadProblem::CannotOpen));
    QVERIFY(!error->file.reason.empty());
    QVERIFY(ReadErrorText(path, *error).find(path) != std::string::npos);
    // A folder is not a project file either.
    result = ReadProjectFile(dir.path().toStdString(), kFileVersion);
    QVERIFY(std::holds_alternative<ReadError>(result));
}

// The appless variant creates no QApplication, so these tests run without a GUI.
QTEST_APPLESS_MAIN(TestProjectFile)
#include "test_projectfile.moc"
