// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open model: the Editor that holds it, the Project it belongs to, and the
// two dialog objects' memory of names and colour. The file commands take it
// whole; the window and the tests each hold one. It says once, after whatever
// may have changed the model or the file it belongs to, that it changed, so
// the window's caption, the recovery copy and the history follow without the
// window calling them after every command.
#include "commands/Dialogs.h"
#include "commands/History.h"
#include "commands/PanelTyping.h"
#include "commands/Project.h"
#include "editor/Editor.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qve {

class Document {
  public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // The model as at start, which is also what the project holds: for the
    // owner to call once its drawing hooks are installed.
    void Start();

    // Who hears "changed": the window (its caption and recovery copy), and any
    // view of the model such as the history's. Listen gives the number that
    // Unlisten takes.
    int Listen(std::function<void()> listener);
    void Unlisten(int id);

    // One change of the model and of the project it belongs to, in one or
    // several steps: the editor's edit (Editor::Edit) of that kind, so the undo
    // snapshot follows the kind's rule, the history gains at most one state, and
    // the listeners hear once when the outermost edit ends, whatever it did,
    // never in between (when the map is new but the project not yet).
    class Edit {
      public:
        explicit Edit(Document& document, EditKind kind = EditKind::Command)
            : edit_(*document.editor, kind) {}

      private:
        Editor::Edit edit_;
    };

    // Whether the model holds changes its file does not
    // (Project::HasUnsavedChanges of the map): while the listeners hear of one
    // change, worked out once for all of them.
    bool HasUnsavedChanges() const;

    // Brings back state i of the history as one change.
    void RestoreFromHistory(size_t i);

    std::unique_ptr<Editor> editor = std::make_unique<Editor>();
    Project project;
    // CommonDialog1: the model export's Save As dialog and the colour dialog.
    CommonDialog dialog1 = MakeCommonDialog1();
    // CommonDialog2: the project file's Open and Save As dialogs.
    CommonDialog dialog2 = MakeCommonDialog2();
    // The window's panel, whose typing the file commands ask about; none
    // without a window.
    PanelTyping* typing = nullptr;

    // The model's states since it was opened or made new.
    const History& history() const { return history_; }

  private:
    // The editor's outermost edit has ended.
    void EditEnded();

    History history_;
    // Set while the listeners hear of a change (nested when one of them edits).
    mutable int hearing_ = 0;
    mutable std::optional<bool> unsaved_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 0;
};

} // namespace qve
