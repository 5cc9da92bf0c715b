// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's command line: how it is read, what the window does with the file
// it names, and what the real program does with a wrong one.
#include "FormDriver.h"
#include "app/StartArguments.h"
#include "io/ExitCodes.h"
#include "io/Messages.h"
#include "io/ProgramOutput.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "Refusals.h"

using namespace qve;
using namespace qvetest;

Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(StartArguments::Action)

namespace {

using Words = std::vector<std::string>;

struct Ended {
    bool normally = false; // false: a crash or no end within a minute
    int exitCode = -1;
    QString out;
    QString err;
};

// The real program, where no X display is served: xcb is its platform and no
// DISPLAY names a display.
Ended RunWithoutDisplay(const QStringList& args) {
    QProcess qve;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    qve.setProcessEnvironment(env);
    qve.start(QStringLiteral(QVE), args);
    Ended ended;
    ended.normally = qve.waitForFinished(60000) && qve.exitStatus() == QProcess::NormalExit;
    ended.exitCode = qve.exitCode();
    ended.out = QString::fromUtf8(qve.readAllStandardOutput());
    ended.err = QString::fromUtf8(qve.readAllStandardError());
    return ended;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void parse_data();
    void parse();
    void fileActsAsOpen_data();
    void fileActsAsOpen();
    void wrongCommandLineOpensNoWindow_data();
    void wrongCommandLineOpensNoWindow();
    void answersThatCannotBeWritten_data();
    void answersThatCannotBeWritten();
    void noDisplayEndsWithOneLine_data();
    void noDisplayEndsWithOneLine();
};

void TestStartup::parse_data() {
    using Action = StartArguments::Action;
    QTest::addColumn<Words>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("file"); // empty: none
    QTest::addColumn<Words>("qt");
    const Words none{"qve"};
    QTest::newRow("no argument") << Words{"qve"} << Action::Run << QString() << none;
    QTest::newRow("one file") << Words{"qve", "a.qve"} << Action::Run << "a.qve" << none;
    QTest::newRow("a path with blanks")
        << Words{"qve", "my models/car 1.qve"} << Action::Run << "my models/car 1.qve" << none;
    QTest::newRow("two files") << Words{"qve", "a.qve", "b.qve"} << Action::Usage << QString()
                               << none;
    QTest::newRow("unknown option") << Words{"qve", "--open"} << Action::Usage << QString() << none;
    QTest::newRow("-h") << Words{"qve", "-h"} << Action::Help << QString() << none;
    QTest::newRow("unknown short option")
        << Words{"qve", "-x", "a.qve"} << Action::Usage << QString() << none;
    QTest::newRow("a lone dash is an option")
        << Words{"qve", "-"} << Action::Usage << QString() << none;
    QTest::newRow("empty name") << Words{"qve", ""} << Action::Usage << QString() << none;
    QTest::newRow("-- ends the options")
        << Words{"qve", "--", "-draft.qve"} << Action::Run << "-draft.qve" << none;
    QTest::newRow("-- then two files")
        << Words{"qve", "--", "a.qve", "--help"} << Action::Usage << QString() << none;
    QTest::newRow("help") << Words{"qve", "--help"} << Action::Help << QString() << none;
    QTest::newRow("version") << Words{"qve", "--version"} << Action::Version << QString() << none;
    QTest::newRow("help with a file")
        << Words{"qve", "--help", "a.qve"} << Action::Usage << QString() << none;
    QTest::newRow("a file named --help")
        << Words{"qve", "--", "--help"} << Action::Run << "--help" << none;
    // Qt's display options reach Qt, and only them: the file stays ours.
    QTest::newRow("qt options pass through")
        << Words{"qve", "-platform", "offscreen", "a.qve", "-style", "fusion"} << Action::Run
        << "a.qve" << Words{"qve", "-platform", "offscreen", "-style", "fusion"};
    QTest::newRow("qt option without its value")
        << Words{"qve", "a.qve", "-platform"} << Action::Usage << QString() << none;
    QTest::newRow("qt option that fights the fixed window")
        << Words{"qve", "-geometry", "800x600"} << Action::Usage << QString() << none;
}

void TestStartup::parse() {
    QFETCH(Words, args);
    QFETCH(StartArguments::Action, action);
    QFETCH(QString, file);
    QFETCH(Words, qt);
    const StartArguments start = ParseStartArguments(args);
    QCOMPARE(start.action, action);
    if (action == StartArguments::Action::Usage) {
        return;
    }
    QCOMPARE(start.projectFile.has_value(), !file.isEmpty());
    if (start.projectFile) {
        QCOMPARE(QString::fromStdString(*start.projectFile), file);
    }
    QCOMPARE(start.qtArguments, qt);
}

void TestStartup::fileActsAsOpen_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no such file
    QTest::addColumn<QString>("message");    // empty: opened without a message
    QTest::newRow("good file") << qvetest::DamagedExample(1, " .15 ") << QString();
    QTest::newRow("another version")
        << qvetest::DamagedExample(1, " .16 ") << QString::fromUtf8(kVersionMismatchText);
    // Neither a project file nor a model text: the model text reader's line.
    QTest::newRow("no model text either")
        << QByteArray("hello\r\n") << QStringLiteral("を読み込めませんでした: 1行目: ");
    QTest::newRow("cut short") << qvetest::DamagedExample(qvetest::kExampleChipBlock + 3, nullptr)
                               << "ファイルが途中で終わっています(値が足りません)";
    QTest::newRow("bad link") << qvetest::DamagedExample(qvetest::kExampleCoreBlock + 34, " 961 ")
                              << "子チップの番号";
    QTest::newRow("missing") << QByteArray() << "ファイルを開けません(";
}

// The file named at start does to a new window exactly what File > "開く" does
// with the same file chosen in its dialog.
void TestStartup::fileActsAsOpen() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const std::string path = dir.filePath("start.qve").toStdString();
    if (!content.isEmpty()) {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    FormDriver fresh;
    FormDriver menu;
    menu.dialogs->fileAnswers.push_back(path);
    menu.Menu(QStringLiteral("orgopen"));
    FormDriver d;
    d.form->show();
    d.Palette(kTypeWheel); // a tool chosen before stays chosen
    d.form->OpenProject(path);

    QVERIFY(d.dialogs->proposedNames.empty()); // no dialog was shown
    QCOMPARE(d.dialogs->messages, menu.dialogs->messages);
    QVERIFY(d.editor().Map() == menu.editor().Map());
    QVERIFY(d.editor().UndoMap() == fresh.editor().UndoMap());
    QCOMPARE(d.editor().CurChip(), kCoreCell);
    QCOMPARE(d.editor().SelTool(), int16_t(kTypeWheel));
    if (message.isEmpty()) {
        QVERIFY(d.dialogs->messages.empty());
        QCOMPARE(d.Chip(449).ChipType, kTypeJet);
        QCOMPARE(d.form->Chip(49)->Picture(), int(kTypeJet)); // and drawn
    } else {
        // Refused: one message, and the editor as it started.
        QCOMPARE(d.dialogs->messages.size(), size_t{1});
        const QString shown = QString::fromStdString(d.dialogs->messages[0]);
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY(d.editor().Map() == fresh.editor().Map());
        QCOMPARE(d.form->Chip(49)->Picture(), -1);
    }
    // Opened or refused, the next project dialog proposes the name, as after "開く".
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.dialogs->proposedNames, std::vector<std::string>{path});
}

void TestStartup::wrongCommandLineOpensNoWindow_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString usage = QString::fromUtf8(kStartUsage) + "\n";
    QTest::newRow("two files") << QStringList{"a.qve", "b.qve"} << 2 << QString() << usage;
    // A wrong option is named, as the converters name it.
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << QString()
        << "qve: " + QString::fromStdString(UnknownOptionText("--bogus", kStartUsage)) + "\n";
    QTest::newRow("unknown option after a file") << QStringList{"a.qve", "-x"} << 2 << QString()
                                                 << "qve: オプション「-x」はありません。 " + usage;
    QTest::newRow("qt option without its value")
        << QStringList{"-style"} << 2 << QString() << usage;
    QTest::newRow("geometry") << QStringList{"-geometry", "10x10", "a.qve"} << 2 << QString()
                              << "qve: オプション「-geometry」はありません。 " + usage;
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString::fromStdString(StartHelpText())
                          << QString();
    QTest::newRow("-h is --help") << QStringList{"-h"} << 0
                                  << QString::fromStdString(StartHelpText()) << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0 << "qve 0.17\n" << QString();
}

void TestStartup::answersThatCannotBeWritten_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("error");
    QTest::newRow("--help on a full disk") << "exec \"$0\" --help > /dev/full" << ENOSPC;
    QTest::newRow("--version on a closed output") << "exec \"$0\" --version >&-" << EBADF;
}

// Help or version that could not be written is a failure, said in one line.
void TestStartup::answersThatCannotBeWritten() {
    QFETCH(QString, script);
    QFETCH(int, error);
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(QVE)});
    QVERIFY(sh.waitForFinished(60000));
    QCOMPARE(sh.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sh.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(sh.readAllStandardError()),
             "qve: 標準出力に書き込めませんでした(" + QString::fromUtf8(std::strerror(error)) +
                 ")\n");
}

// The real program, on a platform that cannot show a window here: a command
// line read before Qt starts answers at once, with no display at all.
void TestStartup::wrongCommandLineOpensNoWindow() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Ended ended = RunWithoutDisplay(args);
    QVERIFY(ended.normally);
    QCOMPARE(ended.exitCode, exitCode);
    QCOMPARE(ended.out, out);
    QCOMPARE(ended.err, err);
}

void TestStartup::noDisplayEndsWithOneLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reason"); // a part of the line
    QTest::newRow("no such platform") << QStringList{"-platform", "nosuch"} << "\"nosuch\"";
    // A display number no X server here serves.
    int n = 99;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
        ++n;
    }
    const QString display = QStringLiteral(":%1").arg(n);
    QTest::newRow("a display nobody serves") << QStringList{"-display", display} << display;
    QTest::newRow("with a project file")
        << QStringList{"-display", display, QStringLiteral(QVE_TEST_DATA) + "/example.qve"}
        << display;
}

// Qt's platform cannot be had: the program ends with one line and its status,
// not with an abort.
void TestStartup::noDisplayEndsWithOneLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, reason);
    const Ended ended = RunWithoutDisplay(args);
    QVERIFY(ended.normally);
    QCOMPARE(ended.exitCode, kExitFailed);
    QCOMPARE(ended.out, QString());
    // "qve: ...(" and the platform's reason, then ")".
    const QString start = QString::fromStdString(NoDisplayText("")).chopped(1);
    QVERIFY2(ended.err.startsWith(start) && ended.err.endsWith(")\n") &&
                 ended.err.count('\n') == 1 && ended.err.contains(reason),
             qPrintable(ended.err));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
