#pragma once
// Every text the window shows, kept in one place so that they can be reviewed
// together. The texts are the editor's own and are used byte for byte. The
// captions that the panel's message shares (the key captions, "角度(angle)" and
// "パワー(power)") are written once, beside the panel commands.
#include "commands/PanelCommands.h"

#include <QString>

namespace qve::texts {

inline const QString kCaption = QStringLiteral("やっつけQuorvel Editor 0.17");
inline const QString kAppTitle = QStringLiteral("qve");

// Menus.
inline const QString kFileMenu = QStringLiteral("ファイル");
inline const QString kOpen = QStringLiteral("開く");
inline const QString kSave = QStringLiteral("保存");
inline const QString kExport = QStringLiteral("Quorvel形式で保存");
inline const QString kExit = QStringLiteral("終了");
inline const QString kEditMenu = QStringLiteral("編集");
inline const QString kUndo = QStringLiteral("元に戻す");

// Palette: caption of tools 10 to 14 (empty for the chip tools), and the
// tooltip of every button 0 to 14 (empty for the missing button 8); an editing
// tool's tooltip is its caption.
QString ToolCaption(int tool);
QString ToolTip(int tool);

// Chip info frame.
inline const QString kInfoFrame = QStringLiteral("チップ情報");
inline const QString kRowDefault = QStringLiteral("標準(default)");
inline const QString kRowMax = QStringLiteral("最大(max)");
inline const QString kRowMin = QStringLiteral("最小(min)");
inline const QString kRowStep = QStringLiteral("復帰速度(step)");
// The same captions name a key's step in the panel's message.
inline const QString kAngle =
    QString::fromUtf8(kAngleCaption.data(), static_cast<qsizetype>(kAngleCaption.size()));
inline const QString kPower =
    QString::fromUtf8(kPowerCaption.data(), static_cast<qsizetype>(kPowerCaption.size()));
inline const QString kSetColor = QStringLiteral("色設定");
inline const QString kDefaultColor = QStringLiteral("デフォルト色");
inline const QString kStore = QStringLiteral("設定");
inline const QString kStartText = QStringLiteral("0");

// Key table.
inline const QString kKeyFrame = QStringLiteral("キー操作(変化量)");
QString KeyCaption(int key);

} // namespace qve::texts
