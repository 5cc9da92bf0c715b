// SPDX-License-Identifier: GPL-3.0-or-later
#include "Document.h"

namespace qve {

Document::Document() {
    editor->SetChangeListener([this] { Changed(); });
}

Document::~Document() {
    editor->SetChangeListener({});
}

void Document::Start() {
    editor->Form_Load();
    project.Keep(Project::Copy(editor->Map()), {});
}

void Document::Changed() {
    if (depth_ == 0 && listener_) {
        listener_();
    }
}

Document::Command::~Command() {
    if (--document_.depth_ == 0) {
        document_.Changed();
    }
}

} // namespace qve
