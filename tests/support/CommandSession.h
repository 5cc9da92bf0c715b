// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command's surroundings without a window: a started Editor whose hooks count
// their calls, the two dialog objects, and scripted dialogs.
#include "HookCounts.h"
#include "ScriptedDialogs.h"
#include "commands/FileCommands.h"

#include <memory>
#include <string>

namespace qvetest {

struct Session {
    std::unique_ptr<qve::Editor> editor = std::make_unique<qve::Editor>();
    qve::CommonDialog dialog1 = qve::MakeCommonDialog1();
    qve::CommonDialog dialog2 = qve::MakeCommonDialog2();
    qve::Project project;
    ScriptedDialogs dialogs;
    HookCounts hooks;
    Session() {
        CountHooks(*editor, hooks);
        editor->Form_Load();
        project.Keep(qve::Project::Copy(editor->Map()), {});
        hooks.clear();
    }
    void Save(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::orgsave_Click(*editor, project, dialog2, dialogs);
    }
    void Open(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::orgopen_Click(*editor, project, dialog2, dialogs);
    }
    void Export(const std::string& path) {
        dialogs.fileAnswers.push_back(path);
        qve::save_Click(*editor, dialog1, dialogs, project.Path());
    }
};

} // namespace qvetest
