#include "PanelCommands.h"

#include "model/NumText.h"

#include <optional>

namespace qve {

namespace {

ChipStat& Current(Editor& editor) {
    return editor.MapChip[static_cast<size_t>(editor.CurChip)];
}

} // namespace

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

void Command2_Click(Editor& editor, const InfoTexts& info) {
    ChipStat& chip = Current(editor);
    for (const InfoBox& entry : kInfoBoxes) {
        chip.*entry.field = ParseNum(info[entry.box]);
    }
}

// Key steps are 16-bit: a press whose texts do not all fit stores none of them
// and names the first key that does not fit, so no step is ever wrapped and the
// chip never ends up half changed.
void Command3_Click(Editor& editor, const KeyTexts& keyAngle, const KeyTexts& keyPower,
                    Dialogs& dialogs) {
    std::array<int16_t, kKeyTableRows> angles{};
    std::array<int16_t, kKeyTableRows> powers{};
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        const std::optional<int16_t> angle = RoundInt(ParseNum(keyAngle[k]));
        if (!angle) {
            dialogs.ShowMessage(KeyStepOutOfRangeText(k, false));
            return;
        }
        const std::optional<int16_t> power = RoundInt(ParseNum(keyPower[k]));
        if (!power) {
            dialogs.ShowMessage(KeyStepOutOfRangeText(k, true));
            return;
        }
        angles[k] = *angle;
        powers[k] = *power;
    }
    ChipStat& chip = Current(editor);
    for (size_t k = 0; k < kKeyTableRows; ++k) {
        chip.SetKeyAngle(static_cast<int16_t>(k), angles[k]);
        chip.SetKeyPower(static_cast<int16_t>(k), powers[k]);
    }
}

// The colour dialog opens on the chip's own colour, or on the colour confirmed
// last when the chip has its kind's default look. Closing it without confirming
// changes nothing; a confirmed colour goes into the chip and is remembered.
void Command4_Click(Editor& editor, CommonDialog& dialog1, Dialogs& dialogs) {
    ChipStat& chip = Current(editor);
    const uint32_t initial = chip.Color == -1 ? dialog1.Color : ColorBits(chip.Color);
    const std::optional<uint32_t> chosen = dialogs.ShowColor(initial);
    if (!chosen) {
        return;
    }
    dialog1.Color = *chosen & 0xFFFFFFu;
    chip.Color = dialog1.Color;
    editor.ViewInfo();
}

void Command5_Click(Editor& editor) {
    Current(editor).Color = -1;
    editor.ViewInfo();
}

} // namespace qve
