// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelCommands.h"

#include "io/Messages.h"
#include "model/NumText.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

namespace qve {

std::string KeyStepOutOfRangeText(size_t key, bool power) {
    std::string text = "キー「";
    text += key < kKeyCaptions.size() ? kKeyCaptions[key] : std::string_view();
    text += "」の";
    text += power ? kPowerCaption : kAngleCaption;
    text += "の変化量が範囲外です。"
            "-32768から32767までの値を入力してください。"
            "キー操作の変化量はどれも設定されていません。";
    return text;
}

namespace {

std::string NotANumberText(std::string text, const std::string& typed, std::string_view frame,
                           TypedNumProblem problem) {
    text += "「";
    text += EscapedName(typed);
    if (problem == TypedNumProblem::OutOfRange) {
        text += "」は範囲外の数値です(0のほかは大きさ";
        text += NumText(std::numeric_limits<double>::denorm_min());
        text += "～";
        text += NumText(std::numeric_limits<double>::max());
        text += ")。範囲内の数値を入力してください。";
    } else {
        text += "」は数値ではありません。数値を入力してください。";
    }
    text += frame;
    text += "はどれも設定されていません。";
    return text;
}

// Bit for bit, so that -0 typed over 0 counts as the change it is.
bool SameValue(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

std::string InfoNotANumberText(size_t box, const std::string& typed, TypedNumProblem problem) {
    std::string text;
    for (size_t i = 0; i < kInfoBoxes.size(); ++i) {
        if (kInfoBoxes[i].box == box) {
            text += kInfoRowCaptions[i / 2];
            text += "の";
            text += i % 2 == 0 ? kAngleCaption : kPowerCaption;
        }
    }
    return NotANumberText(std::move(text), typed, "チップ情報の値", problem);
}

std::string KeyStepNotANumberText(size_t key, bool power, const std::string& typed,
                                  TypedNumProblem problem) {
    std::string text = "キー「";
    text += key < kKeyCaptions.size() ? kKeyCaptions[key] : std::string_view();
    text += "」の";
    text += power ? kPowerCaption : kAngleCaption;
    text += "の変化量";
    return NotANumberText(std::move(text), typed, "キー操作の変化量", problem);
}

// A value typed as "0-30" must not quietly become 0 in the model: a press
// stores its frame only when every box holds a number or nothing.
Refusal<size_t> Command2_Click(Editor& editor, const InfoTexts& info, Dialogs& dialogs) {
    Editor::Edit edit(editor, EditKind::Panel);
    std::array<double, kInfoBoxes.size()> values{};
    for (size_t i = 0; i < kInfoBoxes.size(); ++i) {
        const size_t box = kInfoBoxes[i].box;
        const TypedNum value = ParseTypedNum(info[box]);
        if (!value) {
            dialogs.ShowMessage(InfoNotANumberText(box, info[box], value.problem));
            return box;
        }
        values[i] = value.value;
    }
    // Only a press that changes a value writes, and so takes the undo snapshot.
    // Entries 2r are angles and 2r + 1 powers: the history names which changed.
    int changed = 0;
    for (size_t i = 0; i < kInfoBoxes.size(); ++i) {
        if (!SameValue(editor.Current().*kInfoBoxes[i].field, values[i])) {
            changed |= i % 2 == 0 ? kAnglesChanged : kPowersChanged;
        }
    }
    if (changed != 0) {
        ChipStat& chip = edit.Current();
        for (size_t i = 0; i < kInfoBoxes.size(); ++i) {
            chip.*kInfoBoxes[i].field = values[i];
        }
        edit.Did(EditDid::ChipValues, changed);
    }
    return std::nullopt;
}

// Key steps are 16-bit: a press whose texts do not all fit stores none of them
// and names the first key that does not fit, so no step is ever wrapped and the
// chip never ends up half changed. Boxes that hold no number are named first.
Refusal<KeyBox> Command3_Click(Editor& editor, const KeyTexts& keyAngle, const KeyTexts& keyPower,
                               Dialogs& dialogs) {
    Editor::Edit edit(editor, EditKind::Panel);
    std::array<double, kKeyTableRows> angleValues{};
    std::array<double, kKeyTableRows> powerValues{};
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        for (const bool power : {false, true}) {
            const std::string& typed = power ? keyPower[k] : keyAngle[k];
            const TypedNum value = ParseTypedNum(typed);
            if (!value) {
                dialogs.ShowMessage(KeyStepNotANumberText(k, power, typed, value.problem));
                return KeyBox{k, power};
            }
            (power ? powerValues : angleValues)[k] = value.value;
        }
    }
    std::array<int16_t, kKeyTableRows> angles{};
    std::array<int16_t, kKeyTableRows> powers{};
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        const std::optional<int16_t> angle = RoundInt(angleValues[k]);
        if (!angle) {
            dialogs.ShowMessage(KeyStepOutOfRangeText(k, false));
            return KeyBox{k, false};
        }
        const std::optional<int16_t> power = RoundInt(powerValues[k]);
        if (!power) {
            dialogs.ShowMessage(KeyStepOutOfRangeText(k, true));
            return KeyBox{k, true};
        }
        angles[k] = *angle;
        powers[k] = *power;
    }
    bool changes = false;
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        const auto key = static_cast<int16_t>(k);
        changes = changes || editor.Current().GetKeyAngle(key) != angles[k] ||
                  editor.Current().GetKeyPower(key) != powers[k];
    }
    if (changes) {
        ChipStat& chip = edit.Current();
        for (size_t k = 0; k < kKeyTableRows; ++k) {
            chip.SetKeyAngle(static_cast<int16_t>(k), angles[k]);
            chip.SetKeyPower(static_cast<int16_t>(k), powers[k]);
        }
        edit.Did(EditDid::KeySteps);
    }
    return std::nullopt;
}

// The colour dialog opens on the chip's own colour, or on the colour confirmed
// last when the chip has its kind's default look. Closing it without confirming
// changes nothing; a confirmed colour goes into the chip and is remembered.
void Command4_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs) {
    Editor::Edit edit(editor, EditKind::Panel);
    const double colour = editor.Current().Color;
    const uint32_t initial = colour == -1 ? dialog1.Color : ColorBits(colour);
    const std::optional<uint32_t> chosen = dialogs.ShowColor(initial);
    if (!chosen) {
        return;
    }
    dialog1.Color = *chosen & 0xFFFFFFu;
    if (!SameValue(colour, dialog1.Color)) {
        edit.Current().Color = dialog1.Color;
        edit.Did(EditDid::Colour);
    }
    editor.ViewInfo();
}

void Command5_Click(Editor& editor) {
    Editor::Edit edit(editor, EditKind::Panel);
    if (!SameValue(editor.Current().Color, -1)) {
        edit.Current().Color = -1;
        edit.Did(EditDid::DefaultColour);
    }
    editor.ViewInfo();
}

} // namespace qve
