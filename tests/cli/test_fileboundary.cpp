// SPDX-License-Identifier: GPL-3.0-or-later
// Both command-line converters at the file boundary, run as a user would run
// them, every row once for qve-export and once for qve-import: the command
// line, a conversion to a file or to standard output, write protection as root
// and as an unprivileged user, the output's owner and mode, an output that is
// the input, file-size limits and full disks, links, names holding control
// characters, huge inputs and reads that would wait.
#include "CliRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvetest;

namespace {

// One converter and the fixtures it turns into each other.
struct Converter {
    const char* name;
    const char* program; // the built program
    const char* files;   // its synopsis after the name
    const char* input;   // a fixture it reads
    const char* output;  // what it makes of input
    const char* large;   // a fixture whose output is larger than 512 bytes
    const char* inputExt;
};

const Converter kExport{"qve-export",  QVE_EXPORT,    "PROJECT.qve [MODEL.txt]",
                        "example.qve", "example.txt", "many_chips.qve",
                        "qve"};
const Converter kImport{"qve-import",  QVE_IMPORT,    "MODEL.txt [PROJECT.qve]",
                        "example.txt", "example.qve", "many_chips.txt",
                        "txt"};
const Converter* const kConverters[] = {&kExport, &kImport};

QByteArray Reason(int err) {
    return QByteArray(std::strerror(err));
}

// Runs a command line through the shell, so that a row can set a limit or
// redirect standard output; "$TOOL" names the converter.
Run Shell(const Converter& tool, const QString& script, const QStringList& args = {}) {
    qputenv("TOOL", tool.program);
    return Start("/bin/sh", QStringList{"-c", script, "sh"} + args);
}

// A folder that the unprivileged user may enter and write in, holding a
// readable copy of the converter's input, named "in.qve" or "in.txt".
struct Scene {
    QTemporaryDir dir;
    QString folder;
    QString inputName;
    QString input;
    explicit Scene(const Converter& tool, const char* fixture = nullptr) {
        folder = dir.filePath("home");
        QDir().mkdir(folder);
        ::chmod(dir.path().toUtf8().constData(), 0755);
        ::chmod(folder.toUtf8().constData(), 0777);
        inputName = QStringLiteral("in.") + tool.inputExt;
        input = folder + "/" + inputName;
        QFile::copy(Fixture(fixture ? fixture : tool.input), input);
        ::chmod(input.toUtf8().constData(), 0644);
    }
    QString Path(const QString& name) const { return folder + "/" + name; }
    QStringList Entries() const { return qvetest::Entries(folder); }
};

// Adds the column "tool"; each row then names its converter first.
void AddToolColumn() {
    QTest::addColumn<const Converter*>("tool");
}

} // namespace

Q_DECLARE_METATYPE(const Converter*)

class TestFileBoundary : public QObject {
    Q_OBJECT
  private slots:
    void commandLine_data();
    void commandLine();
    void convertsToFileOrStdout_data();
    void convertsToFileOrStdout();
    void writeProtection_data();
    void writeProtection();
    void unreadableInputAsUnprivilegedUser_data();
    void unreadableInputAsUnprivilegedUser();
    void keepsOwnerAndDropsSetId_data();
    void keepsOwnerAndDropsSetId();
    void outputIsNeverTheInput_data();
    void outputIsNeverTheInput();
    void outputOntoAFolder_data();
    void outputOntoAFolder();
    void answersThatCannotBeWritten_data();
    void answersThatCannotBeWritten();
    void sizeLimitAndFailedOutput_data();
    void sizeLimitAndFailedOutput();
    void writesThroughADanglingLink_data();
    void writesThroughADanglingLink();
    void namesStayOneLine_data();
    void namesStayOneLine();
    void checkSaysWhatItFound_data();
    void checkSaysWhatItFound();
    void hugeInputs_data();
    void hugeInputs();
    void readsThatWouldWaitAreRefused_data();
    void readsThatWouldWaitAreRefused();
};

// The command lines both converters answer alike, run in a folder that holds
// a copy of the input.
void TestFileBoundary::commandLine_data() {
    AddToolColumn();
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");     // what standard output starts with
    QTest::addColumn<QByteArrayList>("err"); // parts of the one line on standard error
    QTest::addColumn<QStringList>("folder"); // the folder's entries afterwards
    for (const Converter* tool : kConverters) {
        const QString input = tool->input;
        const QByteArray usage = QByteArray("使い方: ") + tool->name + " " + tool->files;
        const QStringList none{input};
        const auto row = [tool](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", tool->name, name) << tool;
        };
        // The usage, like every other text the converters print, in Japanese.
        const QByteArray output = QByteArray(tool->files).split(' ').last().mid(1).chopped(1);
        const QByteArray usageLine =
            usage + "  (" + output + "を省くか-にすると標準出力に書き出します)\n";
        row("--help") << QStringList{"--help"} << 0 << usageLine << QByteArrayList{} << none;
        row("-h") << QStringList{"-h"} << 0 << usageLine << QByteArrayList{} << none;
        row("--version") << QStringList{"--version"} << 0 << QByteArray(tool->name) + " 0.17\n"
                         << QByteArrayList{} << none;
        row("no arguments") << QStringList{} << 2 << QByteArray() << QByteArrayList{usage} << none;
        row("three arguments") << QStringList{input, "b", "c"} << 2 << QByteArray()
                               << QByteArrayList{usage} << none;
        row("empty output name") << QStringList{input, ""} << 2 << QByteArray()
                                 << QByteArrayList{usage} << none;
        row("a lone dash as input")
            << QStringList{"-", "out"} << 2 << QByteArray() << QByteArrayList{usage} << none;
        // A wrong option is named, wherever it stands, and creates no file.
        row("unknown option") << QStringList{"--fast"} << 2 << QByteArray()
                              << QByteArrayList{QByteArray(tool->name) + ": ", "「--fast」", usage}
                              << none;
        row("unknown option as input") << QStringList{"-q", "out"} << 2 << QByteArray()
                                       << QByteArrayList{"「-q」", usage} << none;
        row("unknown option as output") << QStringList{input, "-q"} << 2 << QByteArray()
                                        << QByteArrayList{"「-q」", usage} << none;
        row("unknown option after the files")
            << QStringList{input, "out", "--fast"} << 2 << QByteArray()
            << QByteArrayList{"「--fast」"} << none;
        row("-h as output") << QStringList{input, "-h"} << 2 << QByteArray()
                            << QByteArrayList{usage} << none;
        row("--version with a file") << QStringList{"--version", input} << 2 << QByteArray()
                                     << QByteArrayList{usage} << none;
        // The check reads its one file and writes none.
        row("--check") << QStringList{"--check", input} << 0 << QByteArray() << QByteArrayList{}
                       << none;
        row("--check after the file")
            << QStringList{input, "--check"} << 0 << QByteArray() << QByteArrayList{} << none;
        row("--check with an output") << QStringList{"--check", input, "out"} << 2 << QByteArray()
                                      << QByteArrayList{usage} << none;
        row("--check without a file")
            << QStringList{"--check"} << 2 << QByteArray() << QByteArrayList{usage} << none;
        row("--check with --help") << QStringList{"--check", "--help"} << 2 << QByteArray()
                                   << QByteArrayList{usage} << none;
        // After "--" a name that starts with '-' is a file.
        row("-- ends the options") << QStringList{"--", input, "-q"} << 0 << QByteArray()
                                   << QByteArrayList{} << QStringList{"-q", input};
    }
}

void TestFileBoundary::commandLine() {
    QFETCH(const Converter*, tool);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArrayList, err);
    QFETCH(QStringList, folder);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(Fixture(tool->input), dir.filePath(tool->input)));
    const Run run = Start(tool->program, args, {}, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.startsWith(out), run.out.constData());
    QCOMPARE(out.isEmpty(), run.out.isEmpty());
    if (err.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
    } else {
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        for (const QByteArray& part : err) {
            QVERIFY2(run.err.contains(part), run.err.constData());
        }
    }
    QCOMPARE(Entries(dir.path()), folder);
}

void TestFileBoundary::convertsToFileOrStdout_data() {
    AddToolColumn();
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("output"); // "file", "-" or "" (omitted)
    for (const Converter* tool : kConverters) {
        for (const char* output : {"file", "-", ""}) {
            QTest::addRow("%s: example to %s", tool->name, output)
                << tool << tool->input << tool->output << output;
        }
    }
    QTest::newRow("qve-export: new editor") << &kExport << "new_editor.qve"
                                            << "new_editor.txt"
                                            << "file";
    QTest::newRow("qve-import: new editor") << &kImport << "new_editor.txt"
                                            << "new_editor.qve"
                                            << "file";
    // The oddities a hand-edited project may hold are dropped by the export, so
    // that model text does not give back accepted.qve: no row for the import.
    QTest::newRow("qve-export: accepted oddities") << &kExport << "accepted.qve"
                                                   << "accepted.txt"
                                                   << "file";
}

// The output is byte for byte what the editor writes for that input; an old
// file of the output's name is replaced.
void TestFileBoundary::convertsToFileOrStdout() {
    QFETCH(const Converter*, tool);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString target = dir.filePath("out");
    QStringList args{Fixture(input)};
    if (output == "file") {
        Write(target, "old bytes");
        args << target;
    } else if (output == "-") {
        args << "-";
    }
    const Run run = Start(tool->program, args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray bytes = Bytes(Fixture(expected));
    QVERIFY(!bytes.isEmpty());
    if (output == "file") {
        QCOMPARE(Bytes(target), bytes);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(Entries(dir.path()), QStringList{"out"});
    } else {
        QCOMPARE(run.out, bytes);
    }
}

void TestFileBoundary::writeProtection_data() {
    AddToolColumn();
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<bool>("nobodyOwnsIt");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("replaced");
    for (const Converter* tool : kConverters) {
        QTest::addRow("%s: root replaces a protected file", tool->name)
            << tool << false << false << 0444u << true;
        QTest::addRow("%s: own file", tool->name) << tool << true << true << 0644u << true;
        QTest::addRow("%s: own write-protected file", tool->name)
            << tool << true << true << 0444u << false;
        QTest::addRow("%s: root's file in own folder", tool->name)
            << tool << true << false << 0644u << false;
    }
}

void TestFileBoundary::writeProtection() {
    QFETCH(const Converter*, tool);
    QFETCH(bool, asNobody);
    QFETCH(bool, nobodyOwnsIt);
    QFETCH(uint, mode);
    QFETCH(bool, replaced);
    if ((asNobody || nobodyOwnsIt) && !IsRoot()) {
        QSKIP("only root can run the converter as another, unprivileged user");
    }
    Scene scene(*tool);
    const QString target = scene.Path("out");
    Write(target, "old bytes");
    if (nobodyOwnsIt) {
        QVERIFY(::chown(target.toUtf8().constData(), kNobody, kNobody) == 0);
    }
    QVERIFY(::chmod(target.toUtf8().constData(), mode) == 0);
    const QString as = asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Run run = Shell(*tool, as + "\"$TOOL\" \"$1\" \"$2\"", {scene.input, target});
    if (replaced) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Bytes(target), Bytes(Fixture(tool->output)));
    } else {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY2(run.err.contains(target.toUtf8()), run.err.constData());
        QVERIFY2(run.err.contains(Reason(EACCES)), run.err.constData());
        QCOMPARE(Bytes(target), QByteArray("old bytes"));
    }
    struct stat st {};
    QVERIFY(::stat(target.toUtf8().constData(), &st) == 0);
    QCOMPARE(uint(st.st_mode & 07777), mode);
    QCOMPARE(scene.Entries(), (QStringList{scene.inputName, "out"}));
}

void TestFileBoundary::unreadableInputAsUnprivilegedUser_data() {
    AddToolColumn();
    for (const Converter* tool : kConverters) {
        QTest::newRow(tool->name) << tool;
    }
}

// An input only its owner may write, and nobody read: refused with the system's
// reason, nothing on standard output.
void TestFileBoundary::unreadableInputAsUnprivilegedUser() {
    QFETCH(const Converter*, tool);
    Scene scene(*tool);
    QVERIFY(QFile::setPermissions(scene.input, QFile::WriteOwner));
    // Root reads anything: run as nobody when the test runs as root. setpriv
    // finds the program before it gives up root's rights, so the build folder
    // need not be open to that user.
    const QString as = IsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Run run = Shell(*tool, as + "\"$TOOL\" \"$1\" -", {scene.input});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains(scene.input.toUtf8()) && run.err.contains(Reason(EACCES)),
             run.err.constData());
}

void TestFileBoundary::keepsOwnerAndDropsSetId_data() {
    unreadableInputAsUnprivilegedUser_data();
}

void TestFileBoundary::keepsOwnerAndDropsSetId() {
    QFETCH(const Converter*, tool);
    if (!IsRoot()) {
        QSKIP("only root can give the output to another user");
    }
    Scene scene(*tool);
    const QString target = scene.Path("out");
    Write(target, "old bytes");
    QVERIFY(::chown(target.toUtf8().constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(target.toUtf8().constData(), 04755) == 0);
    const Run run = Shell(*tool, "\"$TOOL\" \"$1\" \"$2\"", {scene.input, target});
    QCOMPARE(run.exitCode, 0);
    struct stat st {};
    QVERIFY(::stat(target.toUtf8().constData(), &st) == 0);
    QCOMPARE(st.st_uid, kNobody);
    QCOMPARE(st.st_gid, gid_t(kNobody));
    QCOMPARE(uint(st.st_mode & 07777), 0755u);
}

void TestFileBoundary::outputIsNeverTheInput_data() {
    AddToolColumn();
    QTest::addColumn<QString>("output"); // relative to the scene's folder; "*": the input's name
    for (const Converter* tool : kConverters) {
        QTest::addRow("%s: the same name", tool->name) << tool << "*";
        QTest::addRow("%s: through a folder and back", tool->name) << tool << "x/../*";
        QTest::addRow("%s: through a link", tool->name) << tool << "link";
        QTest::addRow("%s: a hard link", tool->name) << tool << "hard";
    }
}

void TestFileBoundary::outputIsNeverTheInput() {
    QFETCH(const Converter*, tool);
    QFETCH(QString, output);
    Scene scene(*tool);
    QVERIFY(QDir(scene.folder).mkdir("x"));
    QVERIFY(QFile::link(scene.input, scene.Path("link")));
    QVERIFY(::link(scene.input.toUtf8().constData(), scene.Path("hard").toUtf8().constData()) == 0);
    const QStringList before = scene.Entries();
    const Run run = Shell(*tool, "\"$TOOL\" \"$1\" \"$2\"",
                          {scene.input, scene.Path(output.replace("*", scene.inputName))});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains("同じファイル"), run.err.constData());
    QCOMPARE(Bytes(scene.input), Bytes(Fixture(tool->input)));
    QCOMPARE(scene.Entries(), before);
}

void TestFileBoundary::outputOntoAFolder_data() {
    unreadableInputAsUnprivilegedUser_data();
}

// An output name that names a folder: refused in one line naming it, and the
// folder stays empty.
void TestFileBoundary::outputOntoAFolder() {
    QFETCH(const Converter*, tool);
    QTemporaryDir dir;
    const Run run = Start(tool->program, {Fixture(tool->input), dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains(dir.path().toUtf8()), run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{});
}

void TestFileBoundary::answersThatCannotBeWritten_data() {
    AddToolColumn();
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("error");
    for (const Converter* tool : kConverters) {
        QTest::addRow("%s: --version on a full disk", tool->name)
            << tool << "exec \"$TOOL\" --version > /dev/full" << ENOSPC;
        QTest::addRow("%s: --help on a closed output", tool->name)
            << tool << "exec \"$TOOL\" --help >&-" << EBADF;
        QTest::addRow("%s: -h on a full disk", tool->name)
            << tool << "exec \"$TOOL\" -h > /dev/full" << ENOSPC;
    }
}

// Help or version that could not be written is a failure, said in one line,
// as for a conversion to standard output.
void TestFileBoundary::answersThatCannotBeWritten() {
    QFETCH(const Converter*, tool);
    QFETCH(QString, script);
    QFETCH(int, error);
    const Run run = Shell(*tool, script);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.startsWith(QByteArray(tool->name) + ": 標準出力に書き込めませんでした(" +
                                Reason(error) + ")\n"),
             run.err.constData());
}

void TestFileBoundary::sizeLimitAndFailedOutput_data() {
    AddToolColumn();
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("warnings"); // lines on standard error before the failure's
    QTest::addColumn<bool>("named");   // the failure's line names the output file
    for (const Converter* tool : kConverters) {
        // The export warns that the many chips may not load; the import has
        // nothing to warn about in that model text.
        const int warnings = tool == &kExport ? 1 : 0;
        // ulimit -f counts blocks of 512 bytes; the output of many chips is larger.
        QTest::addRow("%s: file-size limit on the output file", tool->name)
            << tool << "ulimit -f 1 && exec \"$TOOL\" \"$1\" \"$2\"" << EFBIG << warnings << true;
        QTest::addRow("%s: file-size limit on standard output", tool->name)
            << tool << "ulimit -f 1 && exec \"$TOOL\" \"$1\" - > \"$2.stdout\"" << EFBIG << warnings
            << false;
        QTest::addRow("%s: standard output on a full disk", tool->name)
            << tool << "exec \"$TOOL\" \"$1\" > /dev/full" << ENOSPC << warnings << false;
    }
}

// The write fails, the old output stays, no temporary file is left, and the
// converter says so in one line instead of being ended by the limit's signal.
void TestFileBoundary::sizeLimitAndFailedOutput() {
    QFETCH(const Converter*, tool);
    QFETCH(QString, script);
    QFETCH(int, error);
    QFETCH(int, warnings);
    QFETCH(bool, named);
    Scene scene(*tool, tool->large);
    const QString target = scene.Path("out");
    Write(target, "old bytes");
    const QStringList before = scene.Entries();
    const Run run = Shell(*tool, script, {scene.input, target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(Reason(error)), run.err.constData());
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == warnings + 1, run.err.constData());
    QCOMPARE(run.err.split('\n').at(warnings).contains(target.toUtf8()), named);
    QCOMPARE(Bytes(target), QByteArray("old bytes"));
    for (const QString& entry : scene.Entries()) {
        QVERIFY2(!entry.startsWith(".qve-"), qPrintable(entry));
    }
    QVERIFY(scene.Entries().size() <= before.size() + 1); // at most the redirect's file
}

void TestFileBoundary::writesThroughADanglingLink_data() {
    unreadableInputAsUnprivilegedUser_data();
}

void TestFileBoundary::writesThroughADanglingLink() {
    QFETCH(const Converter*, tool);
    Scene scene(*tool);
    QVERIFY(QFile::link("made", scene.Path("out")));
    const Run run = Shell(*tool, "\"$TOOL\" \"$1\" \"$2\"", {scene.input, scene.Path("out")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(scene.Path("out")).isSymLink());
    QCOMPARE(Bytes(scene.Path("made")), Bytes(Fixture(tool->output)));
    QCOMPARE(scene.Entries(), (QStringList{scene.inputName, "made", "out"}));
}

void TestFileBoundary::namesStayOneLine_data() {
    AddToolColumn();
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QByteArray>("shown");
    for (const Converter* tool : kConverters) {
        QTest::addRow("%s: line break, missing file", tool->name)
            << tool << QByteArray("a\nb.in") << QByteArray() << QByteArray("a\\nb.in");
    }
    // A file each converter refuses at its first line.
    QTest::newRow("qve-export: escape and tab, another version")
        << &kExport << QByteArray("c\x1b\tq.qve") << QByteArray(" .16 \r\n")
        << QByteArray(
               "c\\x1B\\tq.qve」を読み込めませんでした: 1行目: ファイルのバージョンが違います");
    QTest::newRow("qve-import: escape and tab, a project file")
        << &kImport << QByteArray("c\x1b\tq.txt") << QByteArray(" .15 \r\n")
        << QByteArray("c\\x1B\\tq.txt」を読み込めませんでした: 1行目: ");
}

void TestFileBoundary::namesStayOneLine() {
    QFETCH(const Converter*, tool);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, shown);
    Scene scene(*tool);
    const QString input = scene.folder + "/" + QString::fromUtf8(name);
    if (!content.isEmpty()) {
        Write(input, content);
    }
    const Run run = Shell(*tool, "\"$TOOL\" \"$1\" \"$2\"", {input, scene.Path("out")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.endsWith('\n'), run.err.constData());
    QVERIFY2(run.err.contains(shown), run.err.constData());
    QVERIFY(!QFile::exists(scene.Path("out")));
}

void TestFileBoundary::checkSaysWhatItFound_data() {
    AddToolColumn();
    QTest::addColumn<QByteArray>("content"); // of the input; empty: the file does not exist
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArrayList>("out"); // its lines; "@" stands for the input's name
    QTest::addColumn<QByteArrayList>("err"); // parts of the one line on standard error
    const QString check = "exec \"$TOOL\" --check \"$1\"";
    QList<QByteArray> model = Bytes(Fixture("example.txt")).split('\n');
    model[3] = "a481(default=0,min=30,max=-30,step=2)\r";
    QTest::newRow("qve-export: nothing found") << &kExport << Bytes(Fixture("example.qve")) << check
                                               << 0 << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("qve-export: found")
        << &kExport << Bytes(Fixture("accepted.qve")) << check << 3
        << QByteArrayList{"@: セル100 (行3 列7) チップ(フレーム): どこにもつながっていないため、"
                          "ゲームに現れません。",
                          "@: セル480 (行15 列15) コア: セル481 (行15 列16)の西側にもつながって"
                          "いますが、ゲームではそこには付きません。",
                          "@: セル481 (行15 列16) チップ: セル481 (行15 列16)の東側にもつながって"
                          "いますが、ゲームではそこには付きません。",
                          "@: セル481 (行15 列16) チップ: 角度の標準2.5が最小-10から最大0までの"
                          "外にあるため、ゲームでは角度が範囲の外から始まります。"}
        << QByteArrayList{};
    QTest::newRow("qve-export: another version")
        << &kExport << QByteArray(" .16 \r\n") << check << 1 << QByteArrayList{}
        << QByteArrayList{"@", "ファイルのバージョンが違います"};
    QTest::newRow("qve-import: nothing found") << &kImport << Bytes(Fixture("example.txt")) << check
                                               << 0 << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("qve-import: found")
        << &kImport << model.join('\n') << check << 3
        << QByteArrayList{"@: 20行目 チップ: 角度の最小30が最大-30より大きいため、"
                          "ゲームで角度が思いどおりに動きません。"}
        << QByteArrayList{};
    // Core, east, north, west, south: the fourth chip stands on the core in
    // the game, wherever the import found a free cell for it.
    QList<QByteArray> around = Bytes(Fixture("example.txt")).split('\n');
    around = around.mid(0, 19) +
             QList<QByteArray>{"\t\tE:Chip(angle=a481){",
                               "\t\t\tN:Jet(power=p449){",
                               "\t\t\t\tW:Chip(){",
                               "\t\t\t\t\tS:Chip(){",
                               "\t\t\t\t\t}",
                               "\t\t\t\t}",
                               "\t\t\t}",
                               "\t\t}",
                               "\t}"} +
             around.mid(24);
    QTest::newRow("qve-import: two chips on one place")
        << &kImport << around.join('\n') << check << 3
        << QByteArrayList{"@: 23行目 チップ: ゲームでは19行目のコアと同じ場所に付き、"
                          "二つのチップが重なって見えます。"}
        << QByteArrayList{};
    QTest::newRow("qve-import: a project file")
        << &kImport << Bytes(Fixture("example.qve")) << check << 1 << QByteArrayList{}
        << QByteArrayList{"@", "1行目: "};
    for (const Converter* tool : kConverters) {
        QTest::addRow("%s: missing file", tool->name)
            << tool << QByteArray() << check << 1 << QByteArrayList{}
            << QByteArrayList{"@", Reason(ENOENT)};
        QTest::addRow("%s: findings on a full disk", tool->name)
            << tool << Bytes(Fixture(tool->large)) << check + " > /dev/full" << 1
            << QByteArrayList{} << QByteArrayList{Reason(ENOSPC)};
    }
}

// One line on standard output for each finding, behind the input's name; the
// folder holds what it held.
void TestFileBoundary::checkSaysWhatItFound() {
    QFETCH(const Converter*, tool);
    QFETCH(QByteArray, content);
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, out);
    QFETCH(QByteArrayList, err);
    Scene scene(*tool);
    QFile::remove(scene.input);
    if (!content.isEmpty()) {
        Write(scene.input, content);
    }
    const QStringList before = scene.Entries();
    const Run run = Shell(*tool, script, {scene.input});
    QCOMPARE(run.exitCode, exitCode);
    QByteArray expected;
    for (const QByteArray& line : out) {
        expected += QByteArray(line).replace("@", scene.input.toUtf8()) + "\n";
    }
    QCOMPARE(run.out, expected);
    if (err.isEmpty()) {
        QCOMPARE(run.err, QByteArray());
    } else {
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        for (const QByteArray& part : err) {
            QVERIFY2(run.err.contains(QByteArray(part).replace("@", scene.input.toUtf8())),
                     run.err.constData());
        }
    }
    QCOMPARE(scene.Entries(), before);
}

void TestFileBoundary::hugeInputs_data() {
    unreadableInputAsUnprivilegedUser_data();
}

// An input followed by 2 GB of a sparse region: the export reads the project's
// records and no further, so it converts like the project alone; the import
// reads a model text whole and refuses one of that size at once. A project line
// over the line limit is refused with its number; the import, holding the whole
// text within its size limit, has no line limit, so that part is the export's.
void TestFileBoundary::hugeInputs() {
    QFETCH(const Converter*, tool);
    Scene scene(*tool);
    const QByteArray input = Bytes(Fixture(tool->input));
    const QString padded = scene.Path("padded");
    Write(padded, input);
    QVERIFY(::truncate(padded.toUtf8().constData(), input.size() + (off_t(2) << 30)) == 0);
    Run run = Shell(*tool, "exec \"$TOOL\" \"$1\"", {padded});
    if (tool == &kExport) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, Bytes(Fixture(tool->output)));
    } else {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY2(run.err.contains(padded.toUtf8()) && run.err.contains(Reason(EFBIG)),
                 run.err.constData());
    }

    if (tool != &kExport) {
        return;
    }
    QList<QByteArray> lines = input.split('\n');
    lines[2] = QByteArray(100000, ' ') + "0 \r";
    const QString longLine = scene.Path("long");
    Write(longLine, lines.join('\n'));
    run = Shell(*tool, "exec \"$TOOL\" \"$1\"", {longLine});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("3行目: 行が長すぎます"), run.err.constData());
}

void TestFileBoundary::readsThatWouldWaitAreRefused_data() {
    AddToolColumn();
    QTest::addColumn<QByteArray>("reason"); // empty: depends on what the queue holds
    QTest::newRow("qve-export") << &kExport << QByteArray();
    QTest::newRow("qve-import") << &kImport
                                << QByteArray("読み込むとデータを待ち続けるファイルです");
}

// The kernel's message queue is a plain file whose read waits for the next
// message: a converter given it answers at once with one line and writes
// nothing. The run is bounded, so a converter that waits fails the test.
void TestFileBoundary::readsThatWouldWaitAreRefused() {
    QFETCH(const Converter*, tool);
    QFETCH(QByteArray, reason);
    struct stat st {};
    if (::stat("/proc/kmsg", &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access("/proc/kmsg", R_OK) != 0) {
        QSKIP("/proc/kmsg is no plain file this process may read");
    }
    Scene scene(*tool);
    const Run run =
        Start("timeout", {"-s", "KILL", "10", tool->program, "/proc/kmsg", scene.Path("out")});
    // timeout ends itself by the same signal when it has to end the converter.
    QVERIFY2(run.exitCode != -1, "the converter waited and did not answer");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains("/proc/kmsg") && run.err.contains(reason), run.err.constData());
    QCOMPARE(scene.Entries(), QStringList{scene.inputName});
}

QTEST_APPLESS_MAIN(TestFileBoundary)
#include "test_fileboundary.moc"
