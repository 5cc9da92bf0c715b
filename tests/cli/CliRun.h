#pragma once
// Helpers shared by the command tests: fixtures, file bytes, and a run of a
// built command with its exit code and both outputs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <functional>

namespace qvetest {

inline QString Fixture(const char* name) {
    return QString(QVE_TEST_DATA) + "/" + name;
}

inline QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries of a folder, hidden ones included: a refused or failed write leaves
// no temporary file behind.
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Run {
    int exitCode = -1; // -1 when the command did not end normally
    QByteArray out;
    QByteArray err;
};

// Runs program with args; inChild runs in the child before the program starts.
inline Run Start(const QString& program, const QStringList& args,
                 const std::function<void()>& inChild = {}) {
    QProcess p;
    if (inChild) {
        p.setChildProcessModifier(inChild);
    }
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

} // namespace qvetest
