// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences for the clicks the editor refuses.
#include "ClickRefusal.h"

#include "model/Codes.h"
#include "model/NumText.h"

namespace qve {

// covered and type are read only for PasteCovers. A covered cell outside the map falls back to the
// sentence that names no chip.
std::string ClickRefusalText(ClickRefusal why, int16_t covered, int16_t type) {
    switch (why) {
    case ClickRefusal::PasteOutside:
        return "貼り付けられません: 貼り付けるチップが表示中の列またはマップの外に出ます。";
    case ClickRefusal::PasteCovers:
        if (InMap(covered)) {
            // The cell as the model check names one: its number, row and column.
            std::string chip = "セル" + IntText(covered) + " (行" + IntText(covered / kMapSide) +
                               " 列" + IntText(covered % kMapSide) + ")";
            // When KindName gives nothing for the type, the chip is named by its cell alone.
            if (const std::string_view kind = KindName(type); !kind.empty()) {
                (chip += "の") += kind;
            }
            return "貼り付けられません: 貼り付けるチップが" + chip + "に重なります。";
        }
        return "貼り付けられません: 貼り付けるチップが別のチップに重なります。";
    case ClickRefusal::LinkOwnSubtree:
        return "リンクできません: チップをそれ自身やその先のチップにはつなげられません。";
    case ClickRefusal::LinkPickedGone:
        return "リンクできません: 選んだチップはもうありません。";
    case ClickRefusal::None:
        break;
    }
    return {};
}

// The editor is asked which chip a refused paste covers only for PasteCovers with a clicked cell
// in the map. Otherwise covered and type stay -1 and the general sentence is used. None gives an
// empty text, so no message appears.
void SayClickRefusal(const Editor& editor, Dialogs& dialogs, int16_t clicked) {
    const ClickRefusal why = editor.LastRefusal();
    int16_t covered = -1;
    int16_t type = -1;
    if (why == ClickRefusal::PasteCovers && InMap(clicked)) {
        covered = editor.PasteCovered(clicked);
        if (InMap(covered)) {
            type = editor.Map()[static_cast<size_t>(covered)].ChipType;
        }
    }
    if (const std::string text = ClickRefusalText(why, covered, type); !text.empty()) {
        dialogs.ShowMessage(text);
    }
}

} // namespace qve
