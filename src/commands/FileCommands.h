#pragma once
// The three file commands of the File menu, on an Editor, with dialogs.
#include "commands/Dialogs.h"
#include "editor/Editor.h"

#include <string>

namespace qve {

// "保存": writes the project file chosen in CommonDialog2's Save As dialog.
void orgsave_Click(Editor& editor, CommonDialog& dialog2, Dialogs& dialogs);
// "開く": reads a project file chosen in CommonDialog2's Open dialog into the map.
void orgopen_Click(Editor& editor, CommonDialog& dialog2, Dialogs& dialogs);
// What "開く" does once a file is chosen: remembers path as dialog2's FileName, so
// the next project dialog proposes it, and reads the file into the map, or shows
// why it was refused and leaves the map as it was. The editor's start-up
// argument opens its file this way too.
void OpenProjectFile(Editor& editor, CommonDialog& dialog2, Dialogs& dialogs,
                     const std::string& path);
// "Quorvel形式で保存": exports the model text through CommonDialog1's Save As dialog.
void save_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs);

} // namespace qve
