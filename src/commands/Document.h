// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open model: the Editor that holds it, the Project it belongs to, and the
// two dialog objects' memory of names and colour. The file commands take it
// whole; the window and the tests each hold one. It says once, after whatever
// may have changed the model or the file it belongs to, that it changed, so
// the window's caption and the recovery copy follow without the window
// calling them after every command.
#include "commands/Dialogs.h"
#include "commands/PanelTyping.h"
#include "commands/Project.h"
#include "editor/Editor.h"

#include <functional>
#include <memory>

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

    // Who hears "changed": the window (its caption and recovery copy).
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Said by the editor after each of its changes, and by the file commands
    // after a project change; inside a Command the listener hears once, when it ends.
    void Changed();

    // A command that may change the model and the project in several steps:
    // the listener hears once when the outermost one ends, whatever it did,
    // never in between (when the map is new but the project not yet).
    class Command {
      public:
        explicit Command(Document& document) : document_(document) { ++document_.depth_; }
        Command(const Command&) = delete;
        Command& operator=(const Command&) = delete;
        ~Command();

      private:
        Document& document_;
    };

    std::unique_ptr<Editor> editor = std::make_unique<Editor>();
    Project project;
    // CommonDialog1: the model export's Save As dialog and the colour dialog.
    CommonDialog dialog1 = MakeCommonDialog1();
    // CommonDialog2: the project file's Open and Save As dialogs.
    CommonDialog dialog2 = MakeCommonDialog2();
    // The window's panel, whose typing the file commands ask about; none
    // without a window.
    PanelTyping* typing = nullptr;

  private:
    std::function<void()> listener_;
    int depth_ = 0;
};

} // namespace qve
