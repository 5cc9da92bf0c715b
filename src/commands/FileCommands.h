// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands of the File menu, on an Editor and the Project it edits,
// with dialogs. Every command that would replace the model asks first, when it
// has unsaved changes, whether to save them.
#include "commands/Dialogs.h"
#include "commands/Project.h"
#include "editor/Editor.h"

#include <string>

namespace qve {

// Before the model's unsaved changes would go: asks whether to save them. True
// when the caller may go on: nothing was unsaved, the changes were saved, or the
// user discarded them. False when the user cancelled, cancelled the save's
// dialog, or the save failed.
bool MayDropChanges(Editor& editor, Project& project, CommonDialog& dialog2, Dialogs& dialogs);
// "保存": writes the project file chosen in CommonDialog2's Save As dialog; says
// whether it was written.
bool orgsave_Click(Editor& editor, Project& project, CommonDialog& dialog2, Dialogs& dialogs);
// "開く": after MayDropChanges, reads a project file chosen in CommonDialog2's
// Open dialog into the map.
void orgopen_Click(Editor& editor, Project& project, CommonDialog& dialog2, Dialogs& dialogs);
// What "開く" does once a file is chosen: remembers path as dialog2's FileName, so
// the next project dialog proposes it, and reads the file into the map, or shows
// why it was refused and leaves the map as it was. A file that is no project
// file but a model text is brought back as qve-import would, with unsaved
// changes and no project file; "保存" then proposes its name with ".qve". The editor's start-up
// argument opens its file this way too, after MayDropChanges.
void OpenProjectFile(Editor& editor, Project& project, CommonDialog& dialog2, Dialogs& dialogs,
                     const std::string& path);
// "新規": after MayDropChanges, the model as at start, with no project file;
// the project dialog proposes "無題.qve" again. The copy buffer, the colour and the
// export's name stay.
void New_Click(Editor& editor, Project& project, CommonDialog& dialog2, Dialogs& dialogs);
// "Quorvel形式で保存": exports the model text through CommonDialog1's Save As
// dialog, which proposes the name confirmed in it last, or at first the project
// file's name (projectPath; empty when the model has none) with ".txt".
void save_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs,
                const std::string& projectPath);

} // namespace qve
