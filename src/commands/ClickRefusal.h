// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window says when a click on the view asked for a paste or a link
// that the editor refused: one sentence in a message box, so that a refusal is
// never mistaken for a missed click.
#include "commands/Dialogs.h"
#include "editor/Editor.h"

#include <string>

namespace qve {

// The sentence for a refusal; empty for ClickRefusal::None. A paste that
// would cover a chip names it when covered is its cell (type its type code).
std::string ClickRefusalText(ClickRefusal why, int16_t covered = -1, int16_t type = -1);
// Shows why the editor's last click was refused, when it was; clicked is the
// map cell the click was on, where a refused paste would have put its root.
void SayClickRefusal(const Editor& editor, Dialogs& dialogs, int16_t clicked = -1);

} // namespace qve
