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
    // The editing tools all carry the same tooltip, whatever their caption.
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return kDeleteTip;
    default:
        return {};
    }
}

QString KeyCaption(int key) {
    static const std::array<QString, kKeys> captions = {
        QStringLiteral("↑"), QStringLiteral("↓"), QStringLiteral("←"), QStringLiteral("→"),
        QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("A"),
        QStringLiteral("S"), QStringLiteral("D")};
    return IsKey(key) ? captions[static_cast<size_t>(key)] : QString();
}

QString KeyStepOutOfRange(int key, bool power) {
    return QStringLiteral("キー「%1」の%2の変化量が範囲外です。"
                          "-32768から32767までの値を入力してください。"
                          "キー操作の変化量はどれも設定されていません。")
        .arg(KeyCaption(key), power ? kPower : kAngle);
}

} // namespace qve::texts
