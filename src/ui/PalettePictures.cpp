// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PalettePictures.h"

#include "model/Codes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>

#include <cstdio>

namespace qve {
namespace {

QColor Grey(int level) {
    return QColor(level, level, level);
}

// The tile of the chip kinds: three one-pixel rings from outside in, then the face.
void DrawBevel(QPainter& p, const QColor& face) {
    const int rings[3] = {187, 156, 121};
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRect(i, i, kPictureSide - 2 * i, kPictureSide - 2 * i), Grey(rings[i]));
    }
    p.fillRect(QRect(3, 3, kPictureSide - 6, kPictureSide - 6), face);
}

// A solid black triangle pointing down, cut into the middle of the top edge.
void DrawTrimMark(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(9, 0), QPointF(23, 0), QPointF(16, 12)}));
    p.restore();
}

// A thick black half-ring, open at the top, hanging from the middle of the top edge.
void DrawRudderMark(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath ring;
    ring.moveTo(7, 0);
    ring.arcTo(QRectF(7, -9, 18, 18), 180, 180);
    ring.lineTo(20.5, 0);
    ring.arcTo(QRectF(11.5, -4.5, 9, 9), 0, -180);
    ring.closeSubpath();
    p.fillPath(ring, Qt::black);
    p.restore();
}

// The dark grey dithered ground of the Wheel and the Jet.
void DrawDitheredGround(QPainter& p) {
    p.fillRect(QRect(0, 0, kPictureSide, kPictureSide), Grey(64));
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = (y & 1); x < kPictureSide; x += 2) {
            p.fillRect(QRect(x, y, 1, 1), Grey(128));
        }
    }
}

void DrawWheel(QPainter& p) {
    DrawDitheredGround(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QRectF disc(2, 2, 28, 28);
    // Qt angles run counter-clockwise from three o'clock, in 1/16 degree.
    p.setBrush(Qt::black);
    p.drawPie(disc, 90 * 16, 90 * 16);  // top left
    p.drawPie(disc, 270 * 16, 90 * 16); // bottom right
    p.setBrush(Grey(240));
    p.drawPie(disc, 0, 90 * 16);        // top right
    p.drawPie(disc, 180 * 16, 90 * 16); // bottom left
    p.restore();
}

void DrawJet(QPainter& p) {
    DrawDitheredGround(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(Grey(192));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(10, 10, 12, 12));
    p.restore();
}

void DrawCore(QPainter& p) {
    p.fillRect(QRect(0, 0, kPictureSide, kPictureSide), Grey(192));
    p.fillRect(QRect(2, 2, 28, 1), Qt::black);
    p.fillRect(QRect(2, 29, 28, 1), Qt::black);
    p.fillRect(QRect(2, 2, 1, 28), Qt::black);
    p.fillRect(QRect(29, 2, 1, 28), Qt::black);
    // Short bright green bars at the middle of the left and the right edge.
    p.fillRect(QRect(0, 13, 5, 6), QColor(0, 255, 0));
    p.fillRect(QRect(27, 13, 5, 6), QColor(0, 255, 0));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(253, 203, 2));
    p.drawPolygon(QPolygonF({QPointF(16, 7), QPointF(24.5, 23.5), QPointF(7.5, 23.5)}));
    p.restore();
}

} // namespace

bool HasPalettePicture(int type) {
    return IsChipKindOrCore(type);
}

void DrawPalettePicture(QPainter& p, int type) {
    p.save();
    p.setClipRect(QRect(0, 0, kPictureSide, kPictureSide), Qt::IntersectClip);
    switch (type) {
    case kTypeChip:
        DrawBevel(p, Grey(184));
        break;
    case kTypeTrim:
        DrawBevel(p, Grey(184));
        DrawTrimMark(p);
        break;
    case kTypeRudder:
        DrawBevel(p, Grey(184));
        DrawRudderMark(p);
        break;
    case kTypeFrame:
        DrawBevel(p, Qt::white);
        break;
    case kTypeTrimf:
        DrawBevel(p, Qt::white);
        DrawTrimMark(p);
        break;
    case kTypeRudderf:
        DrawBevel(p, Qt::white);
        DrawRudderMark(p);
        break;
    case kTypeWheel:
        DrawWheel(p);
        break;
    case kTypeJet:
        DrawJet(p);
        break;
    case kTypeCore:
        DrawCore(p);
        break;
    default:
        break;
    }
    p.restore();
}

QPixmap PalettePixmap(int type, qreal devicePixelRatio) {
    if (!HasPalettePicture(type)) {
        return {};
    }
    if (devicePixelRatio <= 0) {
        devicePixelRatio = 1.0;
    }
    // Qt's pixmap cache lives and dies with the application, so no picture
    // outlives the display it was made for.
    // Looked up on every paint of a cell or a label with a picture: the key is
    // written in one go.
    char text[40];
    const int length =
        std::snprintf(text, sizeof text, "qve-palette-%d-%d", type, qRound(devicePixelRatio * 100));
    const QString key = QString::fromLatin1(text, length);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }
    const int side = qCeil(kPictureSide * devicePixelRatio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.scale(devicePixelRatio, devicePixelRatio);
        DrawPalettePicture(p, type);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QImage PaletteImage(int type, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!HasPalettePicture(type)) {
        return image;
    }
    QPainter p(&image);
    p.scale(static_cast<qreal>(side) / kPictureSide, static_cast<qreal>(side) / kPictureSide);
    DrawPalettePicture(p, type);
    return image;
}

} // namespace qve
