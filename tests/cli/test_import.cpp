// SPDX-License-Identifier: GPL-3.0-or-later
// What only qve-import answers: the example back through the export, model
// texts refused in one line, and the warning about unused variables.
// test_fileboundary runs what both converters share.
#include "CliRun.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qvetest;

namespace {

Run Import(const QStringList& args) {
    return Start(QVE_IMPORT, args);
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
    void exampleComesBackThroughExport();
    void refusals_data();
    void refusals();
    void warnsAboutUnusedVariables_data();
    void warnsAboutUnusedVariables();
};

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

    // --check says the same on standard output, writes nothing, and exits 3;
    // values kept in a cell without a chip are also the check's own finding,
    // in the text and in the project (the export writes them again).
    const bool kept = variable.startsWith("a100");
    const QByteArray keptFinding = "セル100 (行3 列7): チップのないセルに角度の最大・最小";
    const Run checked = Import({"--check", model});
    QCOMPARE(checked.exitCode, 3);
    QVERIFY2(checked.out.contains(said), checked.out.constData());
    QCOMPARE(checked.out.contains(keptFinding), kept);
    QCOMPARE(checked.err, QByteArray());
    QCOMPARE(Entries(dir.path()), (QStringList{"model.txt", "out.qve"}));
    const Run project = Start(QVE_EXPORT, {"--check", target});
    QCOMPARE(project.exitCode, kept ? 3 : 0);
    QCOMPARE(project.out.contains(keptFinding), kept);
}

QTEST_APPLESS_MAIN(TestImport)
#include "test_import.moc"
