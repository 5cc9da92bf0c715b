#include "ui/ViewCell.h"

#include "ui/PalettePictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace qve {

ViewCell::ViewCell(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("Chip_%1").arg(index));
    setFixedSize(kSide, kSide);
    // The cell paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewCell::Reset(const QColor& background) {
    if (mark_) {
        mark_ = false;
        update();
    }
    SetBackground(background);
    SetBorder(true);
}

void ViewCell::SetPicture(int type) {
    const int picture = HasPalettePicture(type) ? type : -1;
    if (picture != picture_) {
        picture_ = picture;
        update();
    }
}

void ViewCell::SetBackground(const QColor& colour) {
    if (colour != background_) {
        background_ = colour;
        update();
    }
}

void ViewCell::SetBorder(bool on) {
    if (on != border_) {
        border_ = on;
        update();
    }
}

void ViewCell::DrawParentMark(const QColor& colour) {
    if (!mark_ || colour != markColour_) {
        mark_ = true;
        markColour_ = colour;
        update();
    }
}

void ViewCell::paintEvent(QPaintEvent*) {
    if (beforePaint_)
        beforePaint_();
    QPainter p(this);
    const QRect all = rect();
    if (border_)
        qDrawWinPanel(&p, all, palette(), /*sunken=*/true);
    // Everything below is clipped to the drawing area, inside the border when it is on.
    const QPoint origin = DrawingOrigin();
    const QRect area = border_ ? all.adjusted(kBorder, kBorder, -kBorder, -kBorder) : all;
    p.setClipRect(area);
    p.fillRect(area, background_);
    p.translate(origin);
    if (picture_ >= 0)
        p.drawPixmap(0, 0, PalettePixmap(picture_, devicePixelRatioF()));
    if (mark_) {
        // The outline of the square (0,0)-(29,29) drawn with a 3-pixel pen: each
        // edge covers the pixel rows or columns one either side of its line.
        const int w = kMarkPen;
        const int lo = -(w / 2);
        const int len = kMarkFar + w;
        p.fillRect(QRect(lo, lo, len, w), markColour_);            // top
        p.fillRect(QRect(lo, kMarkFar + lo, len, w), markColour_); // bottom
        p.fillRect(QRect(lo, lo, w, len), markColour_);            // left
        p.fillRect(QRect(kMarkFar + lo, lo, w, len), markColour_); // right
    }
}

// A click is a press and a release of the left button on the same cell, as on
// a push button.
void ViewCell::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ViewCell::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked(index_);
}

} // namespace qve
