// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four buttons of the chip info panel, on the current chip of an Editor. The
// window reads its text boxes and forwards their texts; what is stored, what is
// refused and what the colour dialog is asked live here.
#include "commands/Dialogs.h"
#include "editor/Editor.h"
#include "io/Refusal.h"
#include "model/NumText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qve {

// The chip info frame's text boxes and the record field that each one shows and
// stores, in the order in which they are filled and stored. Entries 2r and
// 2r + 1 are the angle box and the power box of the frame's row r (default,
// maximum, minimum, step).
struct InfoBox {
    size_t box; // info(box)
    double ChipFields::*field;
};
inline constexpr std::array<InfoBox, 8> kInfoBoxes = {{{0, &ChipStat::Angle},
                                                       {7, &ChipStat::Power},
                                                       {1, &ChipStat::MaxAngle},
                                                       {2, &ChipStat::MaxPower},
                                                       {3, &ChipStat::MinAngle},
                                                       {4, &ChipStat::MinPower},
                                                       {5, &ChipStat::StepAngle},
                                                       {6, &ChipStat::StepPower}}};

// The rows of the key table, one for each key.
inline constexpr size_t kKeyTableRows = kKeys;

// Texts as typed: info(0) to info(7) by box number, KeyAngle(k) or KeyPower(k)
// by key.
using InfoTexts = std::array<std::string, kInfoBoxes.size()>;
using KeyTexts = std::array<std::string, kKeyTableRows>;

// The key table's captions, which also name a key in a message.
inline constexpr std::array<std::string_view, kKeyTableRows> kKeyCaptions = {
    "↑", "↓", "←", "→", "Z", "X", "C", "A", "S", "D"};
inline constexpr std::string_view kAngleCaption = "角度(angle)";
inline constexpr std::string_view kPowerCaption = "パワー(power)";
// The chip info frame's row captions, row r holding kInfoBoxes' entries 2r and
// 2r + 1; they also name a box in a message.
inline constexpr std::array<std::string_view, 4> kInfoRowCaptions = {"標準(default)", "最大(max)",
                                                                     "最小(min)", "復帰速度(step)"};

// A key step typed outside the 16-bit range: nothing of the press is stored.
std::string KeyStepOutOfRangeText(size_t key, bool power);
// A box of either frame that holds no number, or a number beyond the range of
// a double: nothing of the press is stored.
std::string InfoNotANumberText(size_t box, const std::string& typed,
                               TypedNumProblem problem = TypedNumProblem::NotANumber);
std::string KeyStepNotANumberText(size_t key, bool power, const std::string& typed,
                                  TypedNumProblem problem = TypedNumProblem::NotANumber);

// A box of the key table: key's angle box, or its power box.
struct KeyBox {
    size_t key;
    bool power;
    friend bool operator==(const KeyBox&, const KeyBox&) = default;
};

// Each press is one edit of the panel (EditKind::Panel): it takes the undo
// snapshot just before it changes the chip, and only then, so a press that is
// refused or stores what the chip already holds leaves the snapshot as it was;
// and it ends as one change, whichever way it ends.
//
// "設定" of the chip info frame: stores the eight values when every box holds
// a number or nothing (ParseTypedNum); an empty box stores 0. Otherwise nothing
// is stored, a message names the first box that holds no number, and the
// refusal names that box (its info number) for the window to give it the
// focus. Nothing is compared, and the boxes keep the typed text. An empty
// result: the frame was stored.
Refusal<size_t> Command2_Click(Editor& editor, const InfoTexts& info, Dialogs& dialogs);
// "設定" of the key table: the same rule for its twenty boxes, then stores the
// twenty rounded key steps, or none of them when one does not fit a 16-bit
// step. The refusal names the box that holds no number or a step that does
// not fit; an empty result: the steps were stored.
Refusal<KeyBox> Command3_Click(Editor& editor, const KeyTexts& keyAngle, const KeyTexts& keyPower,
                               Dialogs& dialogs);
// "色設定": asks CommonDialog1's colour dialog for the chip's colour.
void Command4_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs);
// "デフォルト色": gives the chip its kind's default look.
void Command5_Click(Editor& editor);

} // namespace qve
