// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace qve {

void WrapButton::paintEvent(QPaintEvent* event) {
    // A button with a picture, or with no caption, paints as a plain push button.
    if (!icon().isNull() || text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws only the frame here; the caption is drawn below, broken into lines.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);
    QRect area = rect().adjusted(2, 3, -2, -3);
    // While pressed, the caption shifts by the style's own offsets, as the style's label would.
    if (isDown()) {
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The caption breaks at the inner area's width.
    DrawTightText(p, area, text(), Qt::AlignCenter, area.width(), layouts_.get());
}

} // namespace qve
