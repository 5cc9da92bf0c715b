// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PictureLabel.h"

#include <QPainter>
#include <QStyle>

namespace qve {

// The quick path draws only a bare pixmap: with text, a frame, a margin, a positive indent, scaled
// contents or a disabled state, QLabel paints it instead. It places the picture within
// contentsRect by the label's alignment, mirrored for right-to-left layouts.
void PictureLabel::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull() || !text().isEmpty() || frameShape() != QFrame::NoFrame || margin() != 0 ||
        indent() > 0 || hasScaledContents() || !isEnabled()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    style()->drawItemPixmap(&p, contentsRect(),
                            QStyle::visualAlignment(layoutDirection(), alignment()), picture);
}

} // namespace qve
