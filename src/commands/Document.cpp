// SPDX-License-Identifier: GPL-3.0-or-later
#include "Document.h"

#include <chrono>

namespace qve {

namespace {
// Milliseconds since the system clock's epoch, stamped on each history state.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

// The editor calls this after its outermost edit ends, so the Document hears each change once.
Document::Document() {
    editor->SetChangeListener([this] { EditEnded(); });
}

// Cleared first, because history_ and listeners_ are destroyed before editor, and an edit end
// heard during that would reach them.
Document::~Document() {
    editor->SetChangeListener({});
}

// One Edit spans both steps, so the listeners hear once, after the project also holds the saved
// copy, never in between.
void Document::Start() {
    const Edit edit(*this);
    editor->Form_Load();
    project.RememberSaved(Project::Copy(editor->Map()), {});
}

// Ids count up from 0 and are never reused, so Unlisten of an old id removes nothing else.
int Document::Listen(std::function<void()> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Document::Unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Document::EditEnded() {
    const Editor& ed = *editor;
    const EditNote& note = ed.LastEdit();
    // A new or loaded model starts the history over. Any other edit is recorded only when the
    // editor kept the state before it and touched some cell.
    if (note.did == EditDid::NewModel || note.did == EditDid::Loaded) {
        history_.Start(note, ed.CurChip(), Now());
    } else if (ed.BeforeKept() && !ed.Touched().empty()) {
        history_.Record(note, ed.UndoMap(), ed.Map(), ed.Touched(), ed.CurChip(), Now());
    }
    // A listener may stop listening while it hears.
    const auto listeners = listeners_;
    // What the listeners work out once is forgotten when they have heard,
    // whichever way they leave.
    struct Hearing {
        const Document& document;
        // The cached answer is cleared on entry and again on exit. The counter lets a listener's
        // own edit nest inside this one.
        explicit Hearing(const Document& d) : document(d) {
            document.unsaved_.reset();
            ++document.hearing_;
        }
        ~Hearing() {
            --document.hearing_;
            document.unsaved_.reset();
        }
        Hearing(const Hearing&) = delete;
        Hearing& operator=(const Hearing&) = delete;
    } hearing(*this);
    // The loop runs over the copy, and an empty function is skipped.
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener();
        }
    }
}

// The answer is cached only while listeners hear. Outside that it is worked out on every call,
// since any edit may change it.
bool Document::HasUnsavedChanges() const {
    if (hearing_ == 0) {
        return project.HasUnsavedChanges(editor->Map());
    }
    if (!unsaved_) {
        unsaved_ = project.HasUnsavedChanges(editor->Map());
    }
    return *unsaved_;
}

// The last state is the model as it stands, so it and any i past it are ignored. A null state from
// StateAt brings nothing back.
void Document::RestoreFromHistory(size_t i) {
    if (i + 1 >= history_.size()) {
        return; // the model as it stands: nothing to bring back
    }
    int16_t current = kCoreCell;
    const std::unique_ptr<ChipMap> state = history_.StateAt(i, editor->Map(), current);
    if (state) {
        editor->RestoreState(*state, current);
    }
}

} // namespace qve
