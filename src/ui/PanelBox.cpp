// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PanelBox.h"

#include "ui/Texts.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace qve {
namespace {
// The tint of a box holding typing not stored: a pale yellow, the usual mark
// of an edited field, under the ordinary text colour.
const QColor kUnstoredTint(255, 240, 170);
} // namespace

PanelBox::PanelBox(const QString& text, QWidget* parent) : QLineEdit(text, parent), stored_(text) {
    connect(this, &QLineEdit::textChanged, this, &PanelBox::Mark);
}

void PanelBox::ShowStored(QLatin1StringView text) {
    if (stored_ != text) {
        stored_ = text;
    }
    // The box keeps its cursor and selection when the refill brings the same
    // text, which it often does; a box that holds typing is set anew even
    // then: the refill ends the typing, and with it the box's own undo.
    if (this->text() != text || isModified()) {
        setText(text);
    }
    Mark();
}

void PanelBox::Mark() {
    const bool unstored = Unstored();
    if (unstored == marked_) {
        return;
    }
    marked_ = unstored;
    if (unstored) {
        QPalette tinted = palette();
        tinted.setColor(QPalette::Base, kUnstoredTint);
        setPalette(tinted);
        setAccessibleDescription(texts::kUnstoredBox);
    } else {
        // The palette the box inherits, exactly as before it was marked.
        setPalette(QPalette());
        setAccessibleDescription(QString());
    }
}

bool PanelBox::event(QEvent* event) {
    // A line edit claims many Ctrl keys for itself before the shortcuts see
    // them (Ctrl+E moves its cursor, Ctrl+Z undoes its text); the keys of the
    // window's menu items are let through to the items.
    if (event->type() == QEvent::ShortcutOverride &&
        LeavesToWindow(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

bool PanelBox::LeavesToWindow(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    // Undoing the box's own typing comes first while there is typing to undo;
    // once the frame was stored or refilled, the box holds none.
    if (pressed.matches(QKeySequence(QKeySequence::Undo)) == QKeySequence::ExactMatch &&
        isModified() && isUndoAvailable()) {
        return false;
    }
    const QWidget* top = window();
    for (const QAction* action : top->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

void PanelBox::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Tab and Backtab already select everything in a line edit.
    QLineEdit::focusInEvent(event);
    // A click that also brought the window to the front arrives before the
    // focus, which then comes as the window's own.
    if (reason == Qt::ActiveWindowFocusReason && pressedUnfocused_) {
        selectAll();
    }
    pressedUnfocused_ = false;
}

// The press would place the cursor and drop the selection; the selection is
// made after it. A drag from there still selects part of the text.
void PanelBox::mousePressEvent(QMouseEvent* event) {
    const bool unfocused = !hasFocus();
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && hasFocus()) {
        selectAll();
    }
    pressedUnfocused_ = unfocused;
}

} // namespace qve
