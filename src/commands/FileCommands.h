#pragma once
// The three file commands of the File menu, on an Editor, with dialogs.
#include "commands/Dialogs.h"
#include "editor/Editor.h"

namespace qve {

// "保存": writes the project file chosen in CommonDialog2's Save As dialog.
void orgsave_Click(Editor& editor, CommonDialog& dialog2, Dialogs& dialogs);
// "開く": reads a project file chosen in CommonDialog2's Open dialog into the map.
void orgopen_Click(Editor& editor, CommonDialog& dialog2, Dialogs& dialogs);
// "Quorvel形式で保存": exports the model text through CommonDialog1's Save As dialog.
void save_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs);

} // namespace qve
