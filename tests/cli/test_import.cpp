// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built qve-import as a user or a script would.
#include "CliRun.h"
#include "Unprivileged.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace qvetest;

namespace {

Run Import(const QStringList& args, const std::function<void()>& inChild = {}) {
    return Start(QVE_IMPORT, args, inChild);
}

// The example with one line replaced.
QByteArray ExampleWith(int line, const QByteArray& text) {
    QList<QByteArray> lines = Bytes(Fixture("example.txt")).split('\n');
    lines[line - 1] = text + "\r";
    return lines.join('\n');
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
  private slots:
    void convertsToFileOrStdout_data();
    void convertsToFileOrStdout();
    void exampleComesBackThroughExport();
    void refusals_data();
    void refusals();
    void warnsAboutUnusedVariables_data();
    void warnsAboutUnusedVariables();
    void commandLine_data();
    void commandLine();
    void writeFailure();
    void outputIsTheInput_data();
    void outputIsTheInput();
    void fileSizeLimit();
    void unreadableInputAsUnprivilegedUser();
};

void TestImport::convertsToFileOrStdout_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("output"); // "file", "-" or "" (omitted)
    for (const char* output : {"file", "-", ""}) {
        QTest::addRow("example to %s", output) << "example.txt"
                                               << "example.qve" << output;
    }
    QTest::newRow("new editor") << "new_editor.txt"
                                << "new_editor.qve"
                                << "file";
}

// The project written is byte for byte the one the editor saves for that model.
void TestImport::convertsToFileOrStdout() {
    QFETCH(QString, model);
    QFETCH(QString, project);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString target = dir.filePath("out.qve");
    QStringList args{Fixture(model.toUtf8().constData())};
    if (output == "file") {
        QFile::copy(Fixture("accepted.qve"), target); // an old file to replace
        args << target;
    } else if (output == "-") {
        args << "-";
    }
    const Run run = Import(args);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = Bytes(Fixture(project.toUtf8().constData()));
    QVERIFY(!expected.isEmpty());
    if (output == "file") {
        QCOMPARE(Bytes(target), expected);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(Entries(dir.path()), QStringList{"out.qve"});
    } else {
        QCOMPARE(run.out, expected);
    }
}

void TestImport::exampleComesBackThroughExport() {
    QTemporaryDir dir;
    const QString project = dir.filePath("example.qve");
    const QString model = dir.filePath("example.txt");
    QCOMPARE(Import({Fixture("example.txt"), project}).exitCode, 0);
    QCOMPARE(Start(QVE_EXPORT, {project, model}).exitCode, 0);
    QCOMPARE(Bytes(model), Bytes(Fixture("example.txt")));
}

void TestImport::refusals_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("problem");
    QTest::newRow("unknown kind") << ExampleWith(20, "\t\tE:Wing(angle=a481){") << 20
                                  << QByteArray("「Wing」");
    QTest::newRow("undefined variable")
        << ExampleWith(22, "\t\tN:Jet(power=p450){") << 22 << QByteArray("「p450」");
    QTest::newRow("key step out of range")
        << ExampleWith(8, "1:Dummy(step=0),a481(step=40000)") << 8 << QByteArray("40000");
    QTest::newRow("file ends in the body")
        << Bytes(Fixture("example.txt")).split('\n').mid(0, 22).join('\n') << 23
        << QByteArray("22行目");
    QTest::newRow("a project file") << Bytes(Fixture("example.qve")) << 1 << QByteArray("Val{");
}

// One line naming the file, the line and the problem; nothing written.
void TestImport::refusals() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QByteArray, problem);
    QTemporaryDir dir;
    const QString model = dir.filePath("model.txt");
    Write(model, text);
    const QString created = dir.filePath("new.qve");
    const QString kept = dir.filePath("kept.qve");
    QFile::copy(Fixture("example.qve"), kept);
    for (const QString& target : {created, kept, QString("-")}) {
        const Run run = Import({model, target});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err.count('\n'), qsizetype(1));
        QVERIFY2(run.err.startsWith("qve-import: ファイル「" + model.toUtf8() + "」"),
                 run.err.constData());
        QVERIFY2(run.err.contains(": " + QByteArray::number(line) + "行目: "), run.err.constData());
        QVERIFY2(run.err.contains(problem), run.err.constData());
    }
    QCOMPARE(Bytes(kept), Bytes(Fixture("example.qve")));
    QCOMPARE(Entries(dir.path()), (QStringList{"kept.qve", "model.txt"}));
}

void TestImport::warnsAboutUnusedVariables_data() {
    QTest::addColumn<QByteArray>("variable"); // a line added before p449's
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("dropped") << QByteArray("spare(default=1,min=0,max=2,step=0)")
                             << QByteArray(
                                    "「spare」はどのチップにも使われていないため、捨てました");
    QTest::newRow("kept in a cell without a chip")
        << QByteArray("a100(default=1,min=0,max=2,step=0)")
        << QByteArray("「a100」はどのチップにも使われていないため、値だけをチップのないセル100に"
                      "残しました");
}

// The project is written and one warning line says what became of the values;
// values kept in a cell come back in its next export.
void TestImport::warnsAboutUnusedVariables() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, said);
    QTemporaryDir dir;
    const QString model = dir.filePath("model.txt");
    Write(model, ExampleWith(3, variable + "\r\np449(default=100,min=0,max=1000,step=50)"));
    const QString target = dir.filePath("out.qve");
    const Run run = Import({model, target});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.startsWith("qve-import: ファイル「" + model.toUtf8() + "」: 3行目: 変数"),
             run.err.constData());
    QVERIFY2(run.err.contains(said), run.err.constData());
    Run exported = Start(QVE_EXPORT, {target});
    QCOMPARE(exported.exitCode, 0);
    QCOMPARE(exported.out.contains(variable), variable.startsWith("a100"));
    QCOMPARE(exported.out.replace(variable + "\r\n", ""), Bytes(Fixture("example.txt")));
}

void TestImport::commandLine_data() {
    AddCommandLineRows("qve-import", "MODEL.txt [PROJECT.qve]", "example.txt");
}

void TestImport::commandLine() {
    CheckCommandLine(QVE_IMPORT, "example.txt");
}

void TestImport::writeFailure() {
    QTemporaryDir dir;
    const Run run = Import({Fixture("example.txt"), dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains(dir.path().toUtf8()), run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{});
}

void TestImport::outputIsTheInput_data() {
    QTest::addColumn<QString>("output"); // relative to the folder that holds model.txt
    QTest::newRow("same name") << "model.txt";
    QTest::newRow("another spelling") << "sub/../model.txt";
    QTest::newRow("a link to it") << "link.txt";
}

void TestImport::outputIsTheInput() {
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString model = dir.filePath("model.txt");
    QFile::copy(Fixture("example.txt"), model);
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QFile::link(model, dir.filePath("link.txt")));
    const Run run = Import({model, dir.filePath(output)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains("同じファイル"), run.err.constData());
    QCOMPARE(Bytes(model), Bytes(Fixture("example.txt")));
    QCOMPARE(Entries(dir.path()), (QStringList{"link.txt", "model.txt", "sub"}));
}

// Under a file size limit the write fails and is reported; the program is not
// killed halfway and leaves nothing behind.
void TestImport::fileSizeLimit() {
    QTemporaryDir dir;
    const QString target = dir.filePath("out.qve");
    const Run run = Import({Fixture("example.txt"), target}, [] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains(target.toUtf8()), run.err.constData());
    QCOMPARE(Entries(dir.path()), QStringList{});
}

void TestImport::unreadableInputAsUnprivilegedUser() {
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                        QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString model = dir.filePath("model.txt");
    QFile::copy(Fixture("example.txt"), model);
    QVERIFY(QFile::setPermissions(model, QFile::WriteOwner));
    // Root reads anything: run as nobody when the test runs as root. setpriv
    // finds the program before it gives up root's rights, so the build folder
    // need not be open to that user.
    const QString nobody = QString::number(kNobody);
    const Run run = IsRoot() ? Start("setpriv", {"--reuid=" + nobody, "--regid=" + nobody,
                                                 "--clear-groups", QVE_IMPORT, model, "-"})
                             : Import({model, "-"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(model.toUtf8()) && run.err.contains("Permission denied"),
             run.err.constData());
}

QTEST_APPLESS_MAIN(TestImport)
#include "test_import.moc"
