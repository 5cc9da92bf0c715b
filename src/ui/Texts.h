// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the window shows, kept in one place so that they can be reviewed
// together. The texts are the editor's own and are used byte for byte. The
// captions that the panel's message shares (the key captions, "角度(angle)" and
// "パワー(power)") are written once, beside the panel commands.
#include "commands/PanelCommands.h"

#include <QString>
#include <ctime>
#include <string>
#include <vector>

namespace qve::texts {

inline const QString kCaption = QStringLiteral("やっつけQuorvel Editor 0.17");
inline const QString kAppTitle = QStringLiteral("qve");
// The caption's name of a model that has no project file yet.
inline const QString kUntitled = QStringLiteral("無題");
// Asked before unsaved changes would go, with Save, Discard and Cancel.
inline const QString kSaveChangesQuestion =
    QStringLiteral("モデルの変更が保存されていません。保存しますか?");
inline const QString kUnsavedChanges = QStringLiteral("モデルの変更が保存されていません。");
// A file name from a dialog whose bytes the dialog could not carry exactly.
inline QString UnreadableNameText(const QString& name) {
    return QStringLiteral("ファイル名「%1」には文字として読めないバイトが含まれているため、"
                          "このファイルは扱えません。")
        .arg(name);
}
// Typing in the panel that no "設定" stored: the boxes named, and what is
// asked before the model goes (Save, Discard, Cancel) or before a save or an
// export (Yes: store first, No: without it, Cancel).
QString UnstoredBoxesText(const std::vector<std::string>& boxes);
inline const QString kStoreAndSaveQuestion =
    QStringLiteral("入力を設定してからモデルを保存しますか?");
inline const QString kStoreFirstQuestion = QStringLiteral("先に入力を設定しますか?");
// What a screen reader hears of a box holding typing not stored.
inline const QString kUnstoredBox = QStringLiteral("入力はまだ設定されていません");
// Asked at start when an ended editor left unsaved changes: bring it back
// (the default), later (Escape and the close button too: the copy stays for
// the next start), or remove it after one more question.
inline const QString kRestoreQuestion =
    QStringLiteral("前回保存されずに終わった編集内容があります。復元しますか?");
inline const QString kRestoreButton = QStringLiteral("復元");
inline const QString kLaterButton = QStringLiteral("後で");
inline const QString kRemoveButton = QStringLiteral("破棄");
inline const QString kRemoveCopyQuestion =
    QStringLiteral("前回保存されずに終わった編集内容を破棄します。元に戻すことはできません。"
                   "破棄しますか?");
// The question, and below it which copy it is: the project file's name
// ("無題" for none) and the time of the copy's last change.
QString RestoreQuestionText(const std::string& projectPath, std::time_t changed);
// Files dropped on the window beyond the first, which alone is opened; each
// name quoted as the file texts quote one.
std::string NotOpenedText(const std::vector<std::string>& paths);

// Menus.
inline const QString kFileMenu = QStringLiteral("ファイル");
inline const QString kNew = QStringLiteral("新規");
inline const QString kOpen = QStringLiteral("開く");
inline const QString kResave = QStringLiteral("上書き保存");
inline const QString kSave = QStringLiteral("保存");
inline const QString kExport = QStringLiteral("Quorvel形式で保存");
inline const QString kExit = QStringLiteral("終了");
inline const QString kEditMenu = QStringLiteral("編集");
inline const QString kUndo = QStringLiteral("元に戻す");
inline const QString kCheck = QStringLiteral("モデルの確認");
inline const QString kHistory = QStringLiteral("履歴");
inline const QString kRestoreState = QStringLiteral("この状態に戻す");
inline const QString kOverview = QStringLiteral("全体図");

// The overview window.
inline const QString kOverviewCaption = QStringLiteral("全体図 - やっつけQuorvel Editor 0.17");
inline const QString kOverviewMapName = QStringLiteral("全体図のマップ");
inline const QString kFindingsName = QStringLiteral("モデルの確認の結果");
inline const QString kNothingFound = QStringLiteral("ゲームで気になる箇所は見つかりませんでした。");
inline const QString kSavePicture = QStringLiteral("画像として保存...");
// The name the picture's Save As dialog proposes at first.
inline const std::string kOverviewPictureName = "全体図.png";

// Palette: caption of tools 10 to 14 (empty for the chip tools), and the
// tooltip of every button 0 to 14 (empty for the missing button 8); an editing
// tool's tooltip is its caption.
QString ToolCaption(int tool);
QString ToolTip(int tool);

// Chip info frame.
inline const QString kInfoFrame = QStringLiteral("チップ情報");
// The row and column captions also name a box in the panel's messages.
inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline const QString kRowDefault = FromUtf8(kInfoRowCaptions[0]);
inline const QString kRowMax = FromUtf8(kInfoRowCaptions[1]);
inline const QString kRowMin = FromUtf8(kInfoRowCaptions[2]);
inline const QString kRowStep = FromUtf8(kInfoRowCaptions[3]);
inline const QString kAngle = FromUtf8(kAngleCaption);
inline const QString kPower = FromUtf8(kPowerCaption);
inline const QString kSetColor = QStringLiteral("色設定");
inline const QString kDefaultColor = QStringLiteral("デフォルト色");
inline const QString kStore = QStringLiteral("設定");
inline const QString kStartText = QStringLiteral("0");

// What a screen reader hears of the view and the panel: a map cell's kind
// (a chip kind by its palette tooltip, a code no tool places by its number),
// the marks of the current chip, its parent and the chip picked to link, joined
// by the separator, the colour swatch and the selected tool.
QString CellKindWords(int type);
inline const QString kCellWordsSeparator = QStringLiteral("、");
inline const QString kCellSelected = QStringLiteral("選択中");
inline const QString kCellParent = QStringLiteral("親");
inline const QString kCellLinkFrom = QStringLiteral("リンク元");
inline const QString kDefaultColorSwatch = QStringLiteral("色: デフォルト色");
inline QString ColorSwatchWords(int red, int green, int blue) {
    return QStringLiteral("色: 赤 %1 緑 %2 青 %3").arg(red).arg(green).arg(blue);
}
inline const QString kSelectedToolPrefix = QStringLiteral("選択中のツール: ");

// Key table.
inline const QString kKeyFrame = QStringLiteral("キー操作(変化量)");
QString KeyCaption(int key);

} // namespace qve::texts
