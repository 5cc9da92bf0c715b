// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map view as one control for the keyboard and for screen readers. It lies
// under the 121 view cells, takes no mouse input and paints nothing itself: it
// holds the keyboard focus for the view, moves the keyboard cell with the
// arrow keys, and says by its signals what the other keys ask (a click with
// Space or Enter, a tool by its key, Delete, Escape); the window carries them
// out. It reads the editor only. Screen readers see it as a table of the
// 11 x 11 cells (ViewAccessible.h), told which cell the keys are on and which
// cells a command changed.
#include "editor/Editor.h"
#include "model/MapGeometry.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QScrollBar;

namespace qve {

class ViewCell;

class ViewGrid : public QWidget {
    Q_OBJECT
  public:
    ViewGrid(const Editor& editor, QWidget* parent);

    // Once the window's controls exist: the cells and the scroll bars.
    void Attach(const std::array<ViewCell*, kViewCells>& cells, QScrollBar* h, QScrollBar* v);

    // The view cell the keys are on, and whether its frame shows (only after a
    // key, until the next mouse click on the view).
    int KeyboardCell() const { return keyCell_; }
    bool KeyboardCellShown() const { return shown_; }
    ViewCell* Cell(int index) const { return cells_[static_cast<size_t>(index)]; }

    // What view cell index shows, in the window's words, for a screen reader.
    QString CellName(int index) const;

    // The tool a key chooses (-1 for none), and the key a tool's tooltip names.
    static int ToolForKey(int key);
    static QString KeyForTool(int tool);

    // Tells a screen reader about every cell whose name changed: for the
    // window to call after each redraw and each tool chosen.
    void RefreshNames();

  signals:
    // Space or Enter on the keyboard cell: a click on view cell index.
    void cellClicked(int index);
    // A tool's key.
    void toolChosen(int tool);
    // Delete: the chip under view cell index goes, as with the Delete tool.
    void deleteRequested(int index);
    // Escape: the chip picked for Link is forgotten.
    void pickForgotten();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The cell the keys start on: the current chip's if it is in view, else the middle one.
    int StartCell() const;
    // report: tell a screen reader the cell has the focus now.
    void ShowAt(int index, bool report = true);
    void Hide();
    void Move(int rows, int columns);
    void JumpToCurrent();
    void ReportFocus();

    const Editor& editor_;
    std::array<ViewCell*, kViewCells> cells_{};
    QScrollBar* H_ = nullptr;
    QScrollBar* V_ = nullptr;
    int keyCell_ = -1;
    bool shown_ = false;
    // The frame went with the window's focus (a dialog, a menu) and comes back with it.
    bool hiddenByWindow_ = false;
    // The names a screen reader was last told, while one listens.
    QStringList names_;
};

} // namespace qve
