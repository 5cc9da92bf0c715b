// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line converter at the file boundary, run as a user would run it:
// as root and as an unprivileged user, under a file-size limit, with links,
// with names holding control characters and with huge inputs.
#include "CliRun.h"
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace qvetest;

namespace {

QByteArray Reason(int err) {
    return QByteArray(std::strerror(err));
}

// Runs a command line through the shell, so that a row can set a limit or
// redirect standard output; "$EXPORT" names the converter.
Run Shell(const QString& script, const QStringList& args = {}) {
    qputenv("EXPORT", QVE_EXPORT);
    return Start("/bin/sh", QStringList{"-c", script, "sh"} + args);
}

// A folder that the unprivileged user may enter and write in, holding a
// readable copy of the example project.
struct Scene {
    QTemporaryDir dir;
    QString folder;
    QString project;
    Scene() {
        folder = dir.filePath("home");
        QDir().mkdir(folder);
        ::chmod(dir.path().toUtf8().constData(), 0755);
        ::chmod(folder.toUtf8().constData(), 0777);
        project = folder + "/P.qve";
        QFile::copy(Fixture("example.qve"), project);
        ::chmod(project.toUtf8().constData(), 0644);
    }
    QString Path(const char* name) const { return folder + "/" + name; }
    QStringList Entries() const { return qvetest::Entries(folder); }
};

} // namespace

class TestFileBoundary : public QObject {
    Q_OBJECT
  private slots:
    void writeProtection_data();
    void writeProtection();
    void keepsOwnerAndDropsSetId();
    void outputIsNeverTheInput_data();
    void outputIsNeverTheInput();
    void sizeLimitAndFailedOutput_data();
    void sizeLimitAndFailedOutput();
    void writesThroughADanglingLink();
    void namesStayOneLine_data();
    void namesStayOneLine();
    void hugeInputs();
    void readsThatWouldWaitAreRefused_data();
    void readsThatWouldWaitAreRefused();
};

void TestFileBoundary::writeProtection_data() {
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<bool>("nobodyOwnsIt");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("root replaces a protected file") << false << false << 0444u << true;
    QTest::newRow("own file") << true << true << 0644u << true;
    QTest::newRow("own write-protected file") << true << true << 0444u << false;
    QTest::newRow("root's file in own folder") << true << false << 0644u << false;
}

void TestFileBoundary::writeProtection() {
    QFETCH(bool, asNobody);
    QFETCH(bool, nobodyOwnsIt);
    QFETCH(uint, mode);
    QFETCH(bool, replaced);
    if ((asNobody || nobodyOwnsIt) && !IsRoot()) {
        QSKIP("only root can run the converter as another, unprivileged user");
    }
    Scene scene;
    const QString target = scene.Path("out.txt");
    Write(target, "old bytes");
    if (nobodyOwnsIt) {
        QVERIFY(::chown(target.toUtf8().constData(), kNobody, kNobody) == 0);
    }
    QVERIFY(::chmod(target.toUtf8().constData(), mode) == 0);
    const QString as = asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const Run run = Shell(as + "\"$EXPORT\" \"$1\" \"$2\"", {scene.project, target});
    if (replaced) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(Bytes(target), Bytes(Fixture("example.txt")));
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
    QCOMPARE(scene.Entries(), (QStringList{"P.qve", "out.txt"}));
}

void TestFileBoundary::keepsOwnerAndDropsSetId() {
    if (!IsRoot()) {
        QSKIP("only root can give the output to another user");
    }
    Scene scene;
    const QString target = scene.Path("out.txt");
    Write(target, "old bytes");
    QVERIFY(::chown(target.toUtf8().constData(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(target.toUtf8().constData(), 04755) == 0);
    const Run run = Shell("\"$EXPORT\" \"$1\" \"$2\"", {scene.project, target});
    QCOMPARE(run.exitCode, 0);
    struct stat st {};
    QVERIFY(::stat(target.toUtf8().constData(), &st) == 0);
    QCOMPARE(st.st_uid, kNobody);
    QCOMPARE(st.st_gid, gid_t(kNobody));
    QCOMPARE(uint(st.st_mode & 07777), 0755u);
}

void TestFileBoundary::outputIsNeverTheInput_data() {
    QTest::addColumn<QString>("output"); // relative to the scene's folder
    QTest::newRow("the same name") << "P.qve";
    QTest::newRow("through a folder and back") << "x/../P.qve";
    QTest::newRow("through a link") << "link.qve";
    QTest::newRow("a hard link") << "hard.qve";
}

void TestFileBoundary::outputIsNeverTheInput() {
    QFETCH(QString, output);
    Scene scene;
    QVERIFY(QDir(scene.folder).mkdir("x"));
    QVERIFY(QFile::link(scene.project, scene.Path("link.qve")));
    QVERIFY(::link(scene.project.toUtf8().constData(),
                   scene.Path("hard.qve").toUtf8().constData()) == 0);
    const QStringList before = scene.Entries();
    const Run run =
        Shell("\"$EXPORT\" \"$1\" \"$2\"", {scene.project, scene.folder + "/" + output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains("同じファイル"), run.err.constData());
    QCOMPARE(Bytes(scene.project), Bytes(Fixture("example.qve")));
    QCOMPARE(scene.Entries(), before);
}

void TestFileBoundary::sizeLimitAndFailedOutput_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("error");
    // ulimit -f counts blocks of 512 bytes; the model text of many chips is larger.
    QTest::newRow("file-size limit on the output file")
        << "ulimit -f 1 && exec \"$EXPORT\" \"$1\" \"$2\"" << EFBIG;
    QTest::newRow("file-size limit on standard output")
        << "ulimit -f 1 && exec \"$EXPORT\" \"$1\" - > \"$2.stdout\"" << EFBIG;
    QTest::newRow("standard output on a full disk")
        << "exec \"$EXPORT\" \"$1\" > /dev/full" << ENOSPC;
}

void TestFileBoundary::sizeLimitAndFailedOutput() {
    QFETCH(QString, script);
    QFETCH(int, error);
    Scene scene;
    const QString project = scene.Path("many.qve");
    QVERIFY(QFile::copy(Fixture("many_chips.qve"), project));
    const QString target = scene.Path("out.txt");
    Write(target, "old bytes");
    const QStringList before = scene.Entries();
    const Run run = Shell(script, {project, target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(Reason(error)), run.err.constData());
    // The warning about many chips comes first, then the one line of the failure.
    QVERIFY2(run.err.endsWith('\n') && run.err.split('\n').size() == 3, run.err.constData());
    QCOMPARE(Bytes(target), QByteArray("old bytes"));
    for (const QString& entry : scene.Entries()) {
        QVERIFY2(!entry.startsWith(".qve-"), qPrintable(entry));
    }
    QVERIFY(scene.Entries().size() <= before.size() + 1); // at most the redirect's file
}

void TestFileBoundary::writesThroughADanglingLink() {
    Scene scene;
    QVERIFY(QFile::link("made.txt", scene.Path("out.txt")));
    const Run run = Shell("\"$EXPORT\" \"$1\" \"$2\"", {scene.project, scene.Path("out.txt")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(scene.Path("out.txt")).isSymLink());
    QCOMPARE(Bytes(scene.Path("made.txt")), Bytes(Fixture("example.txt")));
    QCOMPARE(scene.Entries(), (QStringList{"P.qve", "made.txt", "out.txt"}));
}

void TestFileBoundary::namesStayOneLine_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("line break, missing file")
        << QByteArray("a\nb.qve") << QByteArray() << QByteArray("a\\nb.qve");
    QTest::newRow("escape and tab, another version")
        << QByteArray("c\x1b\tq.qve") << QByteArray(" .16 \r\n")
        << QByteArray(
               "c\\x1B\\tq.qve」を読み込めませんでした: 1行目: ファイルのバージョンが違います");
}

void TestFileBoundary::namesStayOneLine() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, shown);
    Scene scene;
    const QString project = scene.folder + "/" + QString::fromUtf8(name);
    if (!content.isEmpty()) {
        Write(project, content);
    }
    const Run run = Shell("\"$EXPORT\" \"$1\" \"$2\"", {project, scene.Path("out.txt")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.endsWith('\n'), run.err.constData());
    QVERIFY2(run.err.contains(shown), run.err.constData());
    QVERIFY(!QFile::exists(scene.Path("out.txt")));
}

// A valid project followed by 2 GB of a sparse region converts like the project
// alone; a line over the limit is refused with its number.
void TestFileBoundary::hugeInputs() {
    Scene scene;
    const QByteArray project = Bytes(Fixture("example.qve"));
    const QString padded = scene.Path("padded.qve");
    Write(padded, project);
    QVERIFY(::truncate(padded.toUtf8().constData(), project.size() + (off_t(2) << 30)) == 0);
    Run run = Shell("exec \"$EXPORT\" \"$1\"", {padded});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, Bytes(Fixture("example.txt")));

    QList<QByteArray> lines = project.split('\n');
    lines[2] = QByteArray(100000, ' ') + "0 \r";
    const QString longLine = scene.Path("long.qve");
    Write(longLine, lines.join('\n'));
    run = Shell("exec \"$EXPORT\" \"$1\"", {longLine});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains("3行目: 行が長すぎます"), run.err.constData());
}

void TestFileBoundary::readsThatWouldWaitAreRefused_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("reason"); // empty: depends on what the queue holds
    QTest::newRow("qve-export") << QVE_EXPORT << QByteArray();
    QTest::newRow("qve-import") << QVE_IMPORT
                                << QByteArray("読み込むとデータを待ち続けるファイルです");
}

// The kernel's message queue is a plain file whose read waits for the next
// message: a converter given it answers at once with one line and writes
// nothing. The run is bounded, so a converter that waits fails the test.
void TestFileBoundary::readsThatWouldWaitAreRefused() {
    QFETCH(QString, tool);
    QFETCH(QByteArray, reason);
    struct stat st {};
    if (::stat("/proc/kmsg", &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access("/proc/kmsg", R_OK) != 0) {
        QSKIP("/proc/kmsg is no plain file this process may read");
    }
    Scene scene;
    const Run run = Start("timeout", {"-s", "KILL", "10", tool, "/proc/kmsg", scene.Path("out")});
    // timeout ends itself by the same signal when it has to end the converter.
    QVERIFY2(run.exitCode != -1, "the converter waited and did not answer");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count('\n'), qsizetype(1));
    QVERIFY2(run.err.contains("/proc/kmsg") && run.err.contains(reason), run.err.constData());
    QCOMPARE(scene.Entries(), QStringList{"P.qve"});
}

QTEST_APPLESS_MAIN(TestFileBoundary)
#include "test_fileboundary.moc"
