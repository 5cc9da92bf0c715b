#include "ui/PanelBox.h"

#include <QFocusEvent>

namespace qve {

void PanelBox::focusInEvent(QFocusEvent* event) {
    // Tab and Backtab already select everything in a line edit.
    focusedByClick_ = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
}

// The press that gave the focus would place the cursor and drop the selection;
// the selection is made after it. Later presses place the cursor as usual.
void PanelBox::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (focusedByClick_) {
        focusedByClick_ = false;
        selectAll();
    }
}

} // namespace qve
