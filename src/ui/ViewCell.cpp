// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ViewCell.h"

#include "ui/PalettePictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QtMath>
#include <qdrawutil.h>

#include <cstdio>

namespace qve {

ViewCell::ViewCell(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("Chip_%1").arg(index));
    setFixedSize(kSide, kSide);
    // The cell paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewCell::Commit() {
    if (look_ != shown_) {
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
    if (beforePaint_) {
        beforePaint_();
    }
    QPainter p(this);
    p.drawPixmap(0, 0, LookPixmap(shown_));
}

// Cells that look alike (every empty cell, every attach marker, every chip of
// one kind) share one picture of their look in Qt's pixmap cache, so a repaint
// is one copy of pixels.
QPixmap ViewCell::LookPixmap(const Look& look) const {
    const qreal ratio = devicePixelRatioF();
    char text[112];
    const int length =
        std::snprintf(text, sizeof text, "qve-cell-%d-%08x-%d-%d-%08x-%d-%llx-%d", look.picture,
                      look.background, look.border ? 1 : 0, look.mark ? 1 : 0,
                      look.mark ? look.markColour : 0u, look.keyboard ? 1 : 0,
                      static_cast<unsigned long long>(palette().cacheKey()), qRound(ratio * 100));
    const QString key = QString::fromLatin1(text, length);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = QPixmap(qCeil(kSide * ratio), qCeil(kSide * ratio));
    pixmap.setDevicePixelRatio(ratio);
    {
        QPainter p(&pixmap);
        DrawLook(p, look);
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void ViewCell::DrawLook(QPainter& p, const Look& look) const {
    const QRect all(0, 0, kSide, kSide);
    if (look.border) {
        qDrawWinPanel(&p, all, palette(), /*sunken=*/true);
    }
    // Everything below is clipped to the drawing area, inside the border when it is on.
    const QPoint origin = look.border ? QPoint(kBorder, kBorder) : QPoint(0, 0);
    const QRect area = look.border ? all.adjusted(kBorder, kBorder, -kBorder, -kBorder) : all;
    p.setClipRect(area);
    p.fillRect(area, QColor::fromRgba(look.background));
    p.translate(origin);
    if (look.picture >= 0) {
        p.drawPixmap(0, 0, PalettePixmap(look.picture, devicePixelRatioF()));
    }
    if (look.mark) {
        // The outline of the square (0,0)-(29,29) drawn with a 3-pixel pen: each
        // edge covers the pixel rows or columns one either side of its line.
        const int w = kMarkPen;
        const int lo = -(w / 2);
        const int len = kMarkFar + w;
        const QColor colour = QColor::fromRgba(look.markColour);
        p.fillRect(QRect(lo, lo, len, w), colour);            // top
        p.fillRect(QRect(lo, kMarkFar + lo, len, w), colour); // bottom
        p.fillRect(QRect(lo, lo, w, len), colour);            // left
        p.fillRect(QRect(kMarkFar + lo, lo, w, len), colour); // right
    }
    if (look.keyboard) {
        DrawKeyboardFrame(p);
    }
}

// The keyboard cell: a ring of black and white dashes, two pixels each way,
// inside the parent mark's square and clear of the border. Black shows on the
// white and light red grounds and on the grey tiles, white on the black parts
// of the pictures; the dashes tell it from the parent mark's solid cyan
// square and from the current chip's missing border.
void ViewCell::DrawKeyboardFrame(QPainter& p) {
    p.resetTransform();
    p.setClipping(false);
    constexpr int kInset = 5;
    constexpr int kWidth = 2;
    constexpr int kDash = 3;
    const int far = kPitch - 1 - kInset; // the last pixel column of the ring
    for (int x = kInset; x <= far; ++x) {
        for (int y = kInset; y <= far; ++y) {
            const bool ring =
                x < kInset + kWidth || x > far - kWidth || y < kInset + kWidth || y > far - kWidth;
            if (ring) {
                // Dashes run along the ring: count along the edge the pixel lies on.
                const int along = (x < kInset + kWidth || x > far - kWidth) ? y : x;
                p.fillRect(QRect(x, y, 1, 1), (along / kDash) % 2 ? Qt::white : Qt::black);
            }
        }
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
    if (click) {
        emit clicked(index_);
    }
}

} // namespace qve
