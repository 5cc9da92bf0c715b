// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file commands of the File menu, on the open Document, with dialogs.
// Every command that would replace the model asks first, when it has unsaved
// changes, whether to save them. Each is one Document::Edit: the document
// says "changed" once when it ends.
#include "commands/Dialogs.h"
#include "commands/Document.h"

#include <string>

namespace qve {

// Before the model's unsaved changes, or typing the panel holds that no
// "設定" stored, would go: asks whether to save them, in one question that
// names the boxes. Save stores the typing, then saves the model. True when the
// caller may go on: nothing was unsaved, the changes were saved, or the user
// discarded them. False when the user cancelled, the typing could not be
// stored, the user cancelled the save's dialog, or the save failed.
bool MayDropChanges(Document& document, Dialogs& dialogs);
// "保存": writes the project file chosen in CommonDialog2's Save As dialog; says
// whether it was written. Typing not stored is asked about first (as before
// an export): stored, left out, or the save goes no further.
bool orgsave_Click(Document& document, Dialogs& dialogs);
// "上書き保存": writes the model's own project file (the one opened or saved
// in this run) through the same check and commit, without a dialog; a model
// that has no such file yet (new, brought back from a model text or from a
// recovery copy) is saved as "保存" does. Says whether it was written.
bool orgresave_Click(Document& document, Dialogs& dialogs);
// "開く": after MayDropChanges, reads a project file chosen in CommonDialog2's
// Open dialog into the map.
void orgopen_Click(Document& document, Dialogs& dialogs);
// What "開く" does once a file is chosen: remembers path as dialog2's FileName, so
// the next project dialog proposes it, and reads the file into the map, or shows
// why it was refused and leaves the map as it was. A file that is no project
// file but a model text is brought back as qve-import would, with unsaved
// changes and no project file; "保存" then proposes its name with ".qve". The editor's start-up
// argument opens its file this way too, after MayDropChanges.
void OpenProjectFile(Document& document, Dialogs& dialogs, const std::string& path);
// "新規": after MayDropChanges, the model as at start, with no project file;
// the project dialog proposes "無題.qve" again. The copy buffer and the colour
// stay. Like opening a file and bringing back a recovery copy, it starts a new
// document: the export forgets the name it wrote for the one before.
void New_Click(Document& document, Dialogs& dialogs);
// "Quorvel形式で保存": exports the model text through CommonDialog1's Save As
// dialog, which proposes the name confirmed in it last for this document, or
// at first the project file's name (when the model has one) with ".txt", or
// "無題.txt". It replaces without asking only a file it wrote for this
// document. Typing not stored is asked about first.
void save_Click(Document& document, Dialogs& dialogs);
// A model brought back from a recovery copy: map (exchanged, with current the
// chip that was current) becomes the editor's, unsaved, belonging to
// projectPath (empty: none). "保存" proposes that file, but it is no file of
// this run yet: it may have changed since, so replacing it asks first.
void RestoreModel(Document& document, ChipMap& map, int16_t current,
                  const std::string& projectPath);

} // namespace qve
