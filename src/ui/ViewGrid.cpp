// SPDX-License-Identifier: GPL-3.0-or-later
// The view's keys: the keyboard cell, its moves and scrolling at the view's
// edge, the click from the keyboard, the jump to the current chip and the tool
// keys; and the names of the cells that a screen reader reads.
#include "ui/ViewGrid.h"

#include "ui/Texts.h"
#include "ui/ViewAccessible.h"
#include "ui/ViewCell.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace qve {
namespace {

constexpr int kMiddleCell = kViewCells / 2;

// The chip tools in the palette's order, column by column as the buttons
// stand: keys 1 to 8.
constexpr std::array<int16_t, 8> kChipToolOrder = {
    kTypeChip, kTypeTrim, kTypeRudder, kTypeFrame, kTypeTrimf, kTypeRudderf, kTypeWheel, kTypeJet};
struct ToolKey {
    int key;
    int16_t tool;
};
// The editing tools by the first letter people know them by elsewhere: C copy,
// X cut, V paste, D delete, L link.
constexpr std::array<ToolKey, 5> kEditingToolKeys = {{{Qt::Key_C, kToolCopy},
                                                      {Qt::Key_X, kToolCut},
                                                      {Qt::Key_V, kToolPaste},
                                                      {Qt::Key_D, kToolDelete},
                                                      {Qt::Key_L, kToolLink}}};

} // namespace

ViewGrid::ViewGrid(const Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("View"));
    // The cells above take every click; this control only holds the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(texts::kViewName);
}

void ViewGrid::Attach(const std::array<ViewCell*, kViewCells>& cells, QScrollBar* h,
                      QScrollBar* v) {
    cells_ = cells;
    H_ = h;
    V_ = v;
    for (ViewCell* cell : cells_) {
        // After the click itself, which was connected first.
        connect(cell, &ViewCell::clicked, this, [this](int index) {
            Hide();
            hiddenByWindow_ = false;
            keyCell_ = index;
            RefreshNames();
        });
    }
}

int ViewGrid::StartCell() const {
    const Editor& editor = editor_;
    return editor.IsVisible(editor.CurChip()) ? editor.MapToChip(editor.CurChip()) : kMiddleCell;
}

void ViewGrid::ShowAt(int index, bool report) {
    if (shown_ && keyCell_ != index) {
        Cell(keyCell_)->SetKeyboardFrame(false);
    }
    keyCell_ = index;
    shown_ = true;
    Cell(keyCell_)->SetKeyboardFrame(true);
    if (report) {
        ReportFocus();
    }
}

void ViewGrid::Hide() {
    if (shown_) {
        Cell(keyCell_)->SetKeyboardFrame(false);
        shown_ = false;
    }
}

void ViewGrid::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // The table is reported as entered first (the toolkit does that after
        // this event), then the cell the keys are on.
        ShowAt(StartCell(), false);
        QMetaObject::invokeMethod(this, &ViewGrid::ReportFocus, Qt::QueuedConnection);
    } else if (hiddenByWindow_ &&
               (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) {
        // Back from a dialog, a menu or another window: the keys go on where they were.
        ShowAt(keyCell_, false);
        QMetaObject::invokeMethod(this, &ViewGrid::ReportFocus, Qt::QueuedConnection);
    }
    hiddenByWindow_ = false;
}

// Only the control with the focus shows where its keys act.
void ViewGrid::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    hiddenByWindow_ =
        shown_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
    Hide();
}

void ViewGrid::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl, Alt or Meta belong to the window (the menus' shortcuts).
    const Qt::KeyboardModifiers chord =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int from = keyCell_ >= 0 ? keyCell_ : StartCell();
    switch (event->key()) {
    case Qt::Key_Left:
        Move(0, -1);
        break;
    case Qt::Key_Right:
        Move(0, 1);
        break;
    case Qt::Key_Up:
        Move(-1, 0);
        break;
    case Qt::Key_Down:
        Move(1, 0);
        break;
    case Qt::Key_Home:
        JumpToCurrent();
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
        // A first key only shows where the keys are; the next one acts there:
        // a click, or Delete as the Delete tool would.
        if (!shown_) {
            ShowAt(from);
        } else {
            if (event->key() == Qt::Key_Delete) {
                emit deleteRequested(keyCell_);
            } else {
                emit cellClicked(keyCell_);
            }
            RefreshNames();
        }
        break;
    case Qt::Key_Escape:
        if (editor_.LinkFrom() == -1) {
            QWidget::keyPressEvent(event);
            return;
        }
        emit pickForgotten();
        RefreshNames();
        break;
    default:
        if (const int tool = ToolForKey(event->key()); tool >= 0) {
            emit toolChosen(tool);
            RefreshNames();
            break;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Inside the view the cell moves; at its edge the view scrolls one row or
// column through its scroll bar, as the wheel does, and the cell stays at the
// edge; at the map's edge the bar is at its end and nothing moves.
void ViewGrid::Move(int rows, int columns) {
    const int from = keyCell_ >= 0 ? keyCell_ : StartCell();
    if (!shown_) {
        // The frame appears where the keys were last (or start), moved once.
        keyCell_ = from;
    }
    const int row = from / kViewSide + rows;
    const int column = from % kViewSide + columns;
    if (row >= 0 && row < kViewSide && column >= 0 && column < kViewSide) {
        ShowAt(row * kViewSide + column);
        return;
    }
    QScrollBar* bar = rows != 0 ? V_ : H_;
    bar->setValue(bar->value() + rows + columns);
    ShowAt(from);
}

// To the current chip's cell, scrolling the view the least that brings it in.
void ViewGrid::JumpToCurrent() {
    const Editor& editor = editor_;
    const int m = editor.CurChip();
    if (!editor.IsVisible(editor.CurChip())) {
        auto bring = [](QScrollBar* bar, int mapLine) {
            // View line 0 shows map line value - 1: the values that show mapLine.
            const int lowest = mapLine + 1 - (kViewSide - 1);
            const int highest = mapLine + 1;
            bar->setValue(std::clamp(bar->value(), lowest, highest));
        };
        bring(H_, m % kMapSide);
        bring(V_, m / kMapSide);
    }
    if (editor.IsVisible(editor.CurChip())) {
        ShowAt(editor.MapToChip(editor.CurChip()));
    }
}

void ViewGrid::ReportFocus() {
    if (hasFocus() && shown_) {
        QAccessibleEvent focus(Cell(keyCell_), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

int ViewGrid::ToolForKey(int key) {
    if (key >= Qt::Key_1 && key <= Qt::Key_8) {
        return kChipToolOrder[static_cast<size_t>(key - Qt::Key_1)];
    }
    for (const ToolKey& entry : kEditingToolKeys) {
        if (entry.key == key) {
            return entry.tool;
        }
    }
    return -1;
}

QString ViewGrid::KeyForTool(int tool) {
    for (size_t i = 0; i < kChipToolOrder.size(); ++i) {
        if (kChipToolOrder[i] == tool) {
            return QString::number(i + 1);
        }
    }
    for (const ToolKey& entry : kEditingToolKeys) {
        if (entry.tool == tool) {
            return QChar(entry.key);
        }
    }
    return {};
}

QString ViewGrid::CellName(int index) const {
    return ViewCellName(editor_, static_cast<int16_t>(index));
}

void ViewGrid::RefreshNames() {
    // Only while a screen reader listens are the names worked out.
    if (!QAccessible::isActive()) {
        names_.clear();
        return;
    }
    const bool known = !names_.isEmpty();
    names_.resize(kViewCells);
    for (int i = 0; i < kViewCells; ++i) {
        QString name = CellName(i);
        if (name != names_[i]) {
            names_[i] = std::move(name);
            if (known) {
                QAccessibleEvent changed(Cell(i), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }
}

} // namespace qve
