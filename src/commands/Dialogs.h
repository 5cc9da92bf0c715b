// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file and colour commands ask of the user, behind one small interface:
// the window implements it with the platform's dialogs, tests with a script.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace qve {

// Settings and memory of one dialog object. FileName is the name proposed when a
// file dialog of this object opens and is replaced only when the user confirms a
// file; Color is replaced only when the user confirms a colour.
struct CommonDialog {
    std::string Title;      // empty: the platform's default title
    std::string DefaultExt; // "txt", "qve"
    std::string Filter;     // a single pattern: "*.txt", "*.qve"
    std::string OpenFilter; // a second pattern of the Open dialog: "*.txt" (model texts)
    std::string StartName;  // "無題.txt", "無題.qve": the name proposed at first
    std::string FileName;
    uint32_t Color = 0; // red + 256 * green + 65536 * blue; black at start
    // The one existing file a Save As dialog of this object replaces without
    // asking first: the user's own file, last opened, saved or exported to.
    std::string OwnFile;
};

// A recovery copy offered at start: the project file it was proposed for
// (empty: none) and when it was last written.
struct RestoreOffer {
    std::string projectPath;
    std::time_t changed = 0;
};
// Whether a Save As dialog asks before it replaces the file chosen: the user's
// own file (ownFile, empty for none), reached by any of its names (a symbolic
// or a hard link included), is replaced without a question, any other
// existing file asks, and a new name has nothing to replace. Own means the
// name: a file made again under it after it was removed is still the user's.
bool AsksBeforeReplacing(const std::string& ownFile, const std::string& chosen);

// The answers to "save the changes first?".
enum class SaveAnswer { Save, Discard, Cancel };
// What is asked about before the model goes: changes no file holds yet, and
// the panel's boxes (named by their row and column captions) that hold typing
// no "設定" has stored. Save stores the typing, then saves.
struct LeavingQuestion {
    bool unsaved = false;
    std::vector<std::string> unstoredBoxes;
};
// The answers to "store the typing first?", asked before a save or an export.
enum class StoreAnswer { Store, Skip, Cancel };
// The answers to the offer of a recovery copy: bring it back, start without
// it and keep it for the next start, or remove it for good.
enum class RestoreAnswer { Restore, Later, Remove };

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
    // A modal message box with caption "qve" and one OK button. details, when
    // not empty, go to the box's scrolling details and hold everything text
    // says and more (all the items of a list whose first few text shows). The
    // box fits the screen: a long quote in text is shortened in its middle,
    // and the whole text is then in the details.
    virtual void ShowMessage(const std::string& text, const std::string& details) = 0;
    void ShowMessage(const std::string& text) { ShowMessage(text, {}); }
    // Asks, before unsaved changes or typing not stored would go, whether to
    // save them first.
    virtual SaveAnswer AskSaveChanges(const LeavingQuestion& question) = 0;
    // Asks, before a save or an export, whether the typing the named boxes
    // hold is to be stored first.
    virtual StoreAnswer AskStoreTyping(const std::vector<std::string>& unstoredBoxes) = 0;
    // Asks whether to bring back the changes an editor left unsaved when it
    // ended, naming the copy's file and its last change.
    virtual RestoreAnswer AskRestore(const RestoreOffer& offer) = 0;
    // Asks once more before a recovery copy is removed for good; true to remove.
    virtual bool AskRemoveCopy() = 0;
};

} // namespace qve
