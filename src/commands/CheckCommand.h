// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > "モデルの確認": the model check in the window, before the user finds
// out in the game.
#include "commands/Dialogs.h"
#include "editor/Editor.h"

#include <cstdint>
#include <optional>

namespace qve {

// Findings the message shows in its own text; all of them are in its details.
inline constexpr size_t kFindingsShown = 10;

// Checks the model and shows one message: the count and the first findings,
// every finding in the details, or that nothing was found. Changes nothing;
// gives the first finding's chip, for the window to make current.
std::optional<int16_t> check_Click(const Editor& editor, Dialogs& dialogs);

} // namespace qve
