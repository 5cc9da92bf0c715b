// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file and colour commands ask of the user, behind one small interface:
// the window implements it with the platform's dialogs, tests with a script.
#include <cstdint>
#include <optional>
#include <string>

namespace qve {

// Settings and memory of one dialog object. FileName is the name proposed when a
// file dialog of this object opens and is replaced only when the user confirms a
// file; Color is replaced only when the user confirms a colour.
struct CommonDialog {
    std::string Title;      // empty: the platform's default title
    std::string DefaultExt; // "txt", "qve"
    std::string Filter;     // a single pattern: "*.txt", "*.qve"
    std::string OpenFilter; // a second pattern of the Open dialog: "*.txt" (model texts)
    std::string StartName;  // ".txt", ".qve": the name proposed at first
    std::string FileName;
    uint32_t Color = 0; // red + 256 * green + 65536 * blue; black at start
    // The one existing file a Save As dialog of this object replaces without
    // asking first: the user's own file, last opened, saved or exported to.
    std::string OwnFile;
};

// Whether a Save As dialog asks before it replaces the file chosen: the user's
// own file (ownFile, empty for none), reached by any of its names (a symbolic
// or a hard link included), is replaced without a question, any other
// existing file asks, and a new name has nothing to replace. Own means the
// name: a file made again under it after it was removed is still the user's.
bool AsksBeforeReplacing(const std::string& ownFile, const std::string& chosen);

// The answers to "save the changes first?".
enum class SaveAnswer { Save, Discard, Cancel };

// CommonDialog1: the model export's Save As dialog and the colour dialog.
CommonDialog MakeCommonDialog1();
// CommonDialog2: the project file's Open and Save As dialogs.
CommonDialog MakeCommonDialog2();

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Each shows a modal dialog. A file dialog proposes dlg.FileName and, when the
    // user confirms, returns the chosen full name (the caller stores it in
    // FileName); nullopt when the user cancelled.
    virtual std::optional<std::string> ShowOpen(const CommonDialog& dlg) = 0;
    virtual std::optional<std::string> ShowSave(const CommonDialog& dlg) = 0;
    // Opens on initial; the confirmed colour, or nullopt when the user cancelled.
    virtual std::optional<uint32_t> ShowColor(uint32_t initial) = 0;
    // A modal message box with caption "qve" and one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // Asks, before unsaved changes would go, whether to save them first.
    virtual SaveAnswer AskSaveChanges() = 0;
    // Asks whether to bring back the changes an editor left unsaved when it
    // ended; true for Yes.
    virtual bool AskRestore() = 0;
};

} // namespace qve
