// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages of the three programs: man reads them without a warning,
// each points to the other two, and the converters' examples run as written.
#include "CliRun.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace qvetest;

namespace {

const QStringList kPrograms{"qve", "qve-export", "qve-import"};

QString Page(const QString& program) {
    return QString(QVE_TEST_DATA) + "/../../docs/man/" + program + ".1";
}

// The lines of each example block (.EX to .EE), roff escapes undone.
QList<QStringList> Examples(const QString& program) {
    QList<QStringList> blocks;
    bool inside = false;
    for (QString line : QString::fromUtf8(Bytes(Page(program))).split('\n')) {
        if (line == ".EX") {
            inside = true;
            blocks.append(QStringList());
        } else if (line == ".EE") {
            inside = false;
        } else if (inside) {
            line.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", "\"");
            blocks.last() << line.replace("\\e", "\\");
        }
    }
    return blocks;
}

} // namespace

class TestManPages : public QObject {
    Q_OBJECT
  private slots:
    void readWithoutWarnings_data();
    void readWithoutWarnings();
    void examplesRun_data();
    void examplesRun();
};

void TestManPages::readWithoutWarnings_data() {
    QTest::addColumn<QString>("program");
    for (const QString& program : kPrograms) {
        QTest::newRow(program.toUtf8().constData()) << program;
    }
}

// man formats the page without a warning, and its SEE ALSO names the other two.
void TestManPages::readWithoutWarnings() {
    QFETCH(QString, program);
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MANROFFSEQ", "");
    env.insert("MANWIDTH", "80");
    env.insert("LC_ALL", "C.UTF-8");
    man.setProcessEnvironment(env);
    man.start("man", {"--warnings", "-E", "UTF-8", "-l", Page(program)});
    QVERIFY(man.waitForFinished(60000));
    QCOMPARE(man.exitCode(), 0);
    const QByteArray warnings = man.readAllStandardError();
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    const QString text = QString::fromUtf8(man.readAllStandardOutput());
    const QString seeAlso = text.mid(text.indexOf("\nSEE ALSO\n"));
    QVERIFY(seeAlso.size() > 10);
    for (const QString& other : kPrograms) {
        if (other != program) {
            QVERIFY2(seeAlso.contains(other + "(1)"), qPrintable(seeAlso));
        }
    }
}

void TestManPages::examplesRun_data() {
    QTest::addColumn<QStringList>("lines");
    for (const QString program : {"qve-export", "qve-import"}) {
        const QList<QStringList> blocks = Examples(program);
        QVERIFY(!blocks.isEmpty());
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            QTest::addRow("%s, example %d", qPrintable(program), int(i + 1)) << blocks[i];
        }
    }
}

// Each block runs as a script in a folder holding the example car, the
// converters first on the path. A line that starts the editor is left out: it
// needs a display, and the editor's own tests cover it.
void TestManPages::examplesRun() {
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    for (const char* name : {"car.qve", "car.txt"}) {
        QVERIFY(QFile::copy(QString(QVE_TEST_DATA) + "/../../docs/examples/" + name,
                            dir.filePath(name)));
    }
    QStringList script{"set -eu -o pipefail"};
    for (const QString& line : lines) {
        if (!line.startsWith("qve ")) {
            script << line;
        }
    }
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", QFileInfo(QVE_EXPORT).path() + ":" + QFileInfo(QVE_IMPORT).path() + ":" +
                           env.value("PATH"));
    bash.setProcessEnvironment(env);
    bash.setWorkingDirectory(dir.path());
    bash.start("bash", {"-c", script.join('\n')});
    QVERIFY(bash.waitForFinished(60000));
    QVERIFY2(bash.exitStatus() == QProcess::NormalExit && bash.exitCode() == 0,
             qPrintable(script.join('\n') + "\n" + bash.readAllStandardError()));
}

QTEST_APPLESS_MAIN(TestManPages)
#include "test_manpages.moc"
