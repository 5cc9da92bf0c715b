// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run of a program (a built converter, or a system tool a test needs) with
// its exit code and both outputs.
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

} // namespace qvetest
