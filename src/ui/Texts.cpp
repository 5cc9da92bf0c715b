// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Texts.h"

#include "io/Messages.h"
#include "model/ChipStat.h"
#include "model/Codes.h"

#include <QDateTime>
#include <QFile>

namespace qve::texts {

// Only the five editing tools have a caption; any other code, chip kinds included, gets an empty
// string.
QString ToolCaption(int tool) {
    switch (tool) {
    case kToolDelete:
        return QStringLiteral("削除");
    case kToolLink:
        return QStringLiteral("リンク");
    case kToolCopy:
        return QStringLiteral("コピー");
    case kToolCut:
        return QStringLiteral("切り取り");
    case kToolPaste:
        return QStringLiteral("貼り付け");
    default:
        return {};
    }
}

QString ToolTip(int tool) {
    switch (tool) {
    case kTypeChip:
    case kTypeTrim:
    case kTypeRudder:
    case kTypeFrame:
    case kTypeWheel:
    case kTypeJet:
    case kTypeTrimf:
    case kTypeRudderf:
        // The chip kinds' names are kept as UTF-8 bytes and decoded here.
        return FromUtf8(KindName(tool));
    // The hidden core button shares the Frame's tooltip.
    case kTypeCore:
        return QStringLiteral("チップ(フレーム)");
    // An editing tool's tooltip names the tool, as its caption does.
    case kToolDelete:
    case kToolLink:
    case kToolCopy:
    case kToolCut:
    case kToolPaste:
        return ToolCaption(tool);
    default:
        return {};
    }
}

QString CellKindWords(int type) {
    switch (type) {
    case kTypeCore:
        return QStringLiteral("コア");
    case kTypeEmpty:
        return QStringLiteral("空き");
    case kTypeMarkerEast:
        return QStringLiteral("取り付け位置(右)");
    case kTypeMarkerWest:
        return QStringLiteral("取り付け位置(左)");
    case kTypeMarkerSouth:
        return QStringLiteral("取り付け位置(下)");
    case kTypeMarkerNorth:
        return QStringLiteral("取り付け位置(上)");
    default:
        // A code in the chip range that is not one of the listed markers is named by its palette
        // tooltip.
        if (type >= kTypeChip && type <= kTypeRudderf) {
            return ToolTip(type);
        }
        // Any code outside these cases is still voiced, by its number.
        return QStringLiteral("不明な種類 %1").arg(type);
    }
}

QString KeyCaption(int key) {
    // The sign is checked before the cast, so a negative key cannot wrap into a large index.
    if (key < 0 || static_cast<size_t>(key) >= kKeyCaptions.size()) {
        return {};
    }
    return FromUtf8(kKeyCaptions[static_cast<size_t>(key)]);
}

std::string NotOpenedText(const std::vector<std::string>& paths) {
    std::string text = "一度に開けるファイルは一つだけです。次のファイルは開いていません:";
    for (const std::string& path : paths) {
        // Each name follows a space and is quoted by Quoted, so the names stay apart even when a
        // path holds spaces.
        text += ' ';
        text += Quoted(path);
    }
    return text;
}

QString UnstoredBoxesText(const std::vector<std::string>& boxes) {
    QString text = QStringLiteral("次の欄の入力はまだ設定されていません: ");
    for (size_t i = 0; i < boxes.size(); ++i) {
        // The separator goes only between names: {"A", "B"} gives "…: A、B", and an empty list
        // leaves the lead text alone.
        if (i > 0) {
            text += QStringLiteral("、");
        }
        text += QString::fromStdString(boxes[i]);
    }
    return text;
}

QString RestoreQuestionText(const std::string& projectPath, std::time_t changed) {
    // The path is quoted as bytes first and then decoded as a file name, the same way the dialogs
    // show names.
    const QString name = projectPath.empty()
                             ? kUntitled
                             : QFile::decodeName(QByteArray::fromStdString(Quoted(projectPath)));
    // The seconds are read as local time and shown with zero-padded fields.
    const QString when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(changed))
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return kRestoreQuestion + QLatin1Char('\n') + name + QStringLiteral("(最後の変更: ") + when +
           QLatin1Char(')');
}

} // namespace qve::texts
