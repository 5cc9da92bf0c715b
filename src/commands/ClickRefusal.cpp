// SPDX-License-Identifier: GPL-3.0-or-later
// The sentences for the clicks the editor refuses.
#include "ClickRefusal.h"

namespace qve {

std::string ClickRefusalText(ClickRefusal why) {
    switch (why) {
    case ClickRefusal::PasteOutside:
        return "貼り付けられません: 貼り付けるチップが表示中の列またはマップの外に出ます。";
    case ClickRefusal::PasteCovers:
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

void SayClickRefusal(const Editor& editor, Dialogs& dialogs) {
    if (const std::string text = ClickRefusalText(editor.LastRefusal()); !text.empty()) {
        dialogs.ShowMessage(text);
    }
}

} // namespace qve
