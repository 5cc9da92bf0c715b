// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PanelBox.h"

#include <QFocusEvent>

namespace qve {

void PanelBox::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Tab and Backtab already select everything in a line edit.
    QLineEdit::focusInEvent(event);
    focusedByClick_ = reason == Qt::MouseFocusReason;
    // A click that also brought the window to the front arrives before the
    // focus, which then comes as the window's own.
    if (reason == Qt::ActiveWindowFocusReason && pressedUnfocused_) {
        selectAll();
    }
    pressedUnfocused_ = false;
}

// The press that gave the focus would place the cursor and drop the selection;
// the selection is made after it. Later presses place the cursor as usual.
void PanelBox::mousePressEvent(QMouseEvent* event) {
    const bool unfocused = !hasFocus();
    QLineEdit::mousePressEvent(event);
    if (focusedByClick_) {
        focusedByClick_ = false;
        selectAll();
    }
    pressedUnfocused_ = unfocused;
}

} // namespace qve
