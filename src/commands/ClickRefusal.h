// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window says when a click on the view asked for a paste or a link
// that the editor refused: one sentence in a message box, so that a refusal is
// never mistaken for a missed click.
#include "commands/Dialogs.h"
#include "editor/Editor.h"

#include <string>

namespace qve {

// The sentence for a refusal; empty for ClickRefusal::None.
std::string ClickRefusalText(ClickRefusal why);
// Shows why the editor's last click was refused, when it was.
void SayClickRefusal(const Editor& editor, Dialogs& dialogs);

} // namespace qve
