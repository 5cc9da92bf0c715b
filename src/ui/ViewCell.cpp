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
    look_.mark = false;
    look_.background = background;
    look_.border = true;
}

void ViewCell::SetPicture(int type) {
    look_.picture = HasPalettePicture(type) ? type : -1;
}

void ViewCell::SetBackground(const QColor& colour) {
    look_.background = colour;
}

void ViewCell::SetBorder(bool on) {
    look_.border = on;
}

void ViewCell::DrawParentMark(const QColor& colour) {
    look_.mark = true;
    look_.markColour = colour;
}

void ViewCell::Commit() {
    if (!(look_ == shown_)) {
        shown_ = look_;
        // Only the top-left kPitch square of a cell can be seen: the cells to its
        // right and below it (or, for the last column and row, the scroll bars)
        // lie over the rest. Repainting just that square leaves the neighbours
        // out of the repaint; a full repaint, when the system asks for one, still
        // paints the whole cell.
        update(QRect(0, 0, kPitch, kPitch));
    }
}

void ViewCell::paintEvent(QPaintEvent*) {
    if (beforePaint_)
        beforePaint_();
    QPainter p(this);
    const QRect all = rect();
    const Look& look = shown_;
    if (look.border)
        qDrawWinPanel(&p, all, palette(), /*sunken=*/true);
    // Everything below is clipped to the drawing area, inside the border when it is on.
    const QPoint origin = look.border ? QPoint(kBorder, kBorder) : QPoint(0, 0);
    const QRect area = look.border ? all.adjusted(kBorder, kBorder, -kBorder, -kBorder) : all;
    p.setClipRect(area);
    p.fillRect(area, look.background);
    p.translate(origin);
    if (look.picture >= 0)
        p.drawPixmap(0, 0, PalettePixmap(look.picture, devicePixelRatioF()));
    if (look.mark) {
        // The outline of the square (0,0)-(29,29) drawn with a 3-pixel pen: each
        // edge covers the pixel rows or columns one either side of its line.
        const int w = kMarkPen;
        const int lo = -(w / 2);
        const int len = kMarkFar + w;
        p.fillRect(QRect(lo, lo, len, w), look.markColour);            // top
        p.fillRect(QRect(lo, kMarkFar + lo, len, w), look.markColour); // bottom
        p.fillRect(QRect(lo, lo, w, len), look.markColour);            // left
        p.fillRect(QRect(kMarkFar + lo, lo, w, len), look.markColour); // right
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
