// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run of a built command-line program with its exit code and both outputs,
// and the command lines both converters answer alike.
#include "TestSupport.h"

#include <QProcess>

#include <functional>

namespace qvetest {

struct Run {
    int exitCode = -1; // -1 when the command did not end normally
    QByteArray out;
    QByteArray err;
};

// Runs program with args in folder (empty: this process's own); inChild runs in
// the child before the program starts.
inline Run Start(const QString& program, const QStringList& args,
                 const std::function<void()>& inChild = {}, const QString& folder = {}) {
    QProcess p;
    if (inChild) {
        p.setChildProcessModifier(inChild);
    }
    p.setWorkingDirectory(folder);
    p.start(program, args);
    Run run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// The command lines both converters answer alike. tool is "qve-export" or
// "qve-import", files its synopsis after the name, input a fixture the program
// reads, copied into the folder the program runs in.
inline void AddCommandLineRows(const QString& tool, const QString& files, const QString& input) {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");     // what standard output starts with
    QTest::addColumn<QByteArrayList>("err"); // parts of the one line on standard error
    QTest::addColumn<QStringList>("folder"); // the folder's entries afterwards
    const QByteArray usage = ("usage: " + tool + " " + files).toUtf8();
    const QStringList none{input};
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QByteArrayList{} << none;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QByteArrayList{} << none;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << (tool + " 0.17\n").toUtf8()
                               << QByteArrayList{} << none;
    QTest::newRow("no arguments") << QStringList{} << 2 << QByteArray() << QByteArrayList{usage}
                                  << none;
    QTest::newRow("three arguments")
        << QStringList{input, "b", "c"} << 2 << QByteArray() << QByteArrayList{usage} << none;
    QTest::newRow("empty output name")
        << QStringList{input, ""} << 2 << QByteArray() << QByteArrayList{usage} << none;
    QTest::newRow("a lone dash as input")
        << QStringList{"-", "out"} << 2 << QByteArray() << QByteArrayList{usage} << none;
    // A wrong option is named, wherever it stands, and creates no file.
    QTest::newRow("unknown option")
        << QStringList{"--fast"} << 2 << QByteArray()
        << QByteArrayList{tool.toUtf8() + ": ", "「--fast」", usage} << none;
    QTest::newRow("unknown option as input")
        << QStringList{"-q", "out"} << 2 << QByteArray() << QByteArrayList{"「-q」", usage} << none;
    QTest::newRow("unknown option as output")
        << QStringList{input, "-q"} << 2 << QByteArray() << QByteArrayList{"「-q」", usage} << none;
    QTest::newRow("unknown option after the files")
        << QStringList{input, "out", "--fast"} << 2 << QByteArray() << QByteArrayList{"「--fast」"}
        << none;
    QTest::newRow("-h as output") << QStringList{input, "-h"} << 2 << QByteArray()
                                  << QByteArrayList{usage} << none;
    QTest::newRow("--version with a file")
        << QStringList{"--version", input} << 2 << QByteArray() << QByteArrayList{usage} << none;
    // After "--" a name that starts with '-' is a file.
    QTest::newRow("-- ends the options") << QStringList{"--", input, "-q"} << 0 << QByteArray()
                                         << QByteArrayList{} << QStringList{"-q", input};
}

inline void CheckCommandLine(const QString& program, const QString& input) {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArrayList, err);
    QFETCH(QStringList, folder);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(Fixture(input), dir.filePath(input)));
    const Run run = Start(program, args, {}, dir.path());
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

} // namespace qvetest
