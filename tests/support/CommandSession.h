// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command's surroundings without a window: an open Document, started, whose
// editor's hooks count their calls, and scripted dialogs.
#include "HookCounts.h"
#include "ScriptedDialogs.h"
#include "commands/FileCommands.h"

#include <string>

namespace qvetest {

struct Session : qve::Document {
    ScriptedDialogs dialogs;
    HookCounts hooks;
    Session() {
        CountHooks(*editor, hooks);
        Start();
        hooks.clear();
    }
    void Save(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::orgsave_Click(*this, dialogs);
    }
    void Open(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::orgopen_Click(*this, dialogs);
    }
    void Export(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::save_Click(*this, dialogs);
    }
};

} // namespace qvetest
