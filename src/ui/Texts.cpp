#include "ui/Texts.h"

#include "model/ChipStat.h"

namespace qve::texts {

QString ToolCaption(int tool) {
    switch (tool) {
    case 10:
        return QStringLiteral("削除");
    case 11:
        return QStringLiteral("リンク");
    case 12:
        return QStringLiteral("コピー");
    case 13:
        return QStringLiteral("切り取り");
    case 14:
        return QStringLiteral("貼り付け");
    default:
        return {};
    }
}

QString ToolTip(int tool) {
    switch (tool) {
    case 0:
        return QStringLiteral("チップ");
    case 1:
        return QStringLiteral("トリム");
    case 2:
        return QStringLiteral("ラダー");
    case 3:
        return QStringLiteral("チップ(フレーム)");
    case 4:
        return QStringLiteral("ホイール");
    case 5:
        return QStringLiteral("ジェット");
    case 6:
        return QStringLiteral("トリム(フレーム)");
    case 7:
        return QStringLiteral("ラダー(フレーム)");
    // The hidden core button shares the Frame's tooltip.
    case 9:
        return QStringLiteral("チップ(フレーム)");
    // An editing tool's tooltip names the tool, as its caption does.
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return ToolCaption(tool);
    default:
        return {};
    }
}

QString KeyCaption(int key) {
    if (key < 0 || static_cast<size_t>(key) >= kKeyCaptions.size())
        return {};
    return FromUtf8(kKeyCaptions[static_cast<size_t>(key)]);
}

} // namespace qve::texts
