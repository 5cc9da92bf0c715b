// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader reads of the window beyond the toolkit's own: the view
// as a table of 11 x 11 cells, each named by what it holds, and the names of
// the controls whose captions stand beside them. The words are the editor's
// own, in the window's language.
#include "editor/Editor.h"

#include <QString>

namespace qve {

// Makes the view (ViewGrid and its ViewCells) known to the accessibility
// framework; more calls do nothing.
void InstallViewAccessible();

// The words for map cell m wherever the window names a cell (the view's
// tooltips and its table for screen readers, the overview): where it lies as
// the model check writes it ("セル607 (行19 列18)"), what it holds (a chip's
// kind by its tool's tooltip, the core, an attach marker and its side, an
// empty cell), and whether it is the current chip, its parent or the chip
// picked for Link. Empty for a cell outside the map.
QString MapCellName(const Editor& editor, int16_t m);
// Where map cell m lies and what it holds, without the marks.
QString CellContentName(const Editor& editor, int16_t m);
// The words for the map cell that view cell index shows.
QString ViewCellName(const Editor& editor, int16_t index);

// The colour swatch's name for a chip: its kind's default look or its colour.
QString ColorSwatchName(const ChipStat& chip);
// The selected-tool picture's name.
QString SelectedToolName(int16_t tool);

namespace texts {
inline const QString kViewName = QStringLiteral("チップ配置");
inline const QString kViewHelp =
    QStringLiteral("矢印キーでセルを移動、スペースまたはEnterでクリック、Homeで選択中のチップへ");
inline const QString kScrollH = QStringLiteral("横スクロールバー");
inline const QString kScrollV = QStringLiteral("縦スクロールバー");
// A box's name: its row caption and its column caption.
inline QString BoxName(const QString& row, const QString& column) {
    return row + QLatin1Char(' ') + column;
}
// A palette button's tooltip with the key that chooses its tool in the view.
QString ToolTipWithKey(int tool);
} // namespace texts

} // namespace qve
