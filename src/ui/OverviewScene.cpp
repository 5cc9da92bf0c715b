// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/OverviewScene.h"

#include "model/ModelTree.h"
#include "ui/ColorValue.h"
#include "ui/PalettePictures.h"

#include <QPainter>
#include <QPixmapCache>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace qve {
namespace {

const QColor kGridColour(216, 216, 216);
const QColor kMapEdgeColour(128, 128, 128);
const QColor kLinkColour(0, 70, 200);
const QColor kAwayColour(230, 110, 0);
const QColor kLooseColour(220, 0, 0);
const QColor kCurrentColour(0, 160, 0);
const QColor kPickedColour(200, 0, 200);
const QColor kViewFrameColour(0, 0, 0);
// A chip's own colour lies over its kind's picture, which shows through.
constexpr int kColourAlpha = 150;

bool IsDirection(int16_t vec) {
    return vec >= kDirEast && vec <= kDirNorth;
}

// The step on the map's grid of a side: rows and columns, never wrapping, as
// the game attaches a chip.
QPoint SideStep(int16_t vec) {
    switch (vec) {
    case kDirEast:
        return {1, 0};
    case kDirWest:
        return {-1, 0};
    case kDirSouth:
        return {0, 1};
    case kDirNorth:
        return {0, -1};
    default:
        return {0, 0};
    }
}

// The cell beside parent on side vec, as a column and a row that may lie one
// step outside the map.
QPoint PlaceOf(int16_t parent, int16_t vec) {
    return QPoint(parent % kMapSide, parent / kMapSide) + SideStep(vec);
}

OverviewScene::Link LinkOf(int16_t cell, int16_t parent, int16_t vec) {
    OverviewScene::Link link{cell, parent, vec, false};
    if (IsDirection(vec)) {
        link.away = PlaceOf(parent, vec) != QPoint(cell % kMapSide, cell / kMapSide);
    }
    return link;
}

double PenWidth(double side, double part, double least) {
    return std::max(least, side / part);
}

QRectF PlaceRect(const OverviewGeometry& g, int16_t parent, int16_t vec) {
    const QPoint place = PlaceOf(parent, vec);
    return QRectF(g.origin + QPointF(place.x() * g.side, place.y() * g.side),
                  QSizeF(g.side, g.side));
}

QPointF SideMiddle(const QRectF& rect, int16_t vec) {
    switch (vec) {
    case kDirEast:
        return {rect.right(), rect.center().y()};
    case kDirWest:
        return {rect.left(), rect.center().y()};
    case kDirSouth:
        return {rect.center().x(), rect.bottom()};
    case kDirNorth:
        return {rect.center().x(), rect.top()};
    default:
        return rect.center();
    }
}

// The palette picture at the overview's cell size, drawn at that size so that
// it stays sharp; shared by every chip of the kind.
QPixmap ScaledPicture(int type, int side, qreal ratio) {
    const QString key =
        QStringLiteral("qve-overview-%1-%2-%3").arg(type).arg(side).arg(qRound(ratio * 100));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    const int pixels = std::max(1, qCeil(side * ratio));
    pixmap = QPixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(static_cast<double>(pixels) / kPictureSide,
                static_cast<double>(pixels) / kPictureSide);
        DrawPalettePicture(p, type);
    }
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void DrawChip(QPainter& painter, const OverviewScene::Cell& cell, const QRectF& rect,
              bool picture) {
    if (picture) {
        // One image per chip: the palette pictures are pixel art (dithered
        // grounds), which as figures would take hundreds of shapes each.
        painter.drawImage(rect, PaletteImage(cell.type, kPictureSide));
    } else {
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawPixmap(rect.topLeft(), ScaledPicture(cell.type, qRound(rect.width()), ratio));
    }
    if (cell.color != -1) {
        QColor colour = ToQColor(ColorBits(cell.color));
        colour.setAlpha(kColourAlpha);
        painter.fillRect(rect, colour);
    }
}

void Outline(QPainter& painter, const QRectF& rect, const QColor& colour, double width,
             Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double in = width / 2;
    painter.drawRect(rect.adjusted(in, in, -in, -in));
}

QRectF ViewRect(const OverviewGeometry& g, int16_t H, int16_t V) {
    return QRectF(g.origin + QPointF((H - 1) * g.side, (V - 1) * g.side),
                  QSizeF(kViewSide * g.side, kViewSide * g.side));
}

} // namespace

OverviewScene SceneOf(const Editor& editor) {
    OverviewScene scene;
    const ChipMap& map = editor.Map();
    std::array<bool, kMapCells> written{};
    struct Tree {
        const ChipMap& map;
        OverviewScene& scene;
        std::array<bool, kMapCells>& written;
        void Enter(const LinkStep& step) {
            written[static_cast<size_t>(step.cell)] = true;
            if (step.parent >= 0) {
                scene.links.push_back(
                    LinkOf(step.cell, step.parent,
                           map[static_cast<size_t>(step.parent)].GetChildVec(step.slot)));
            }
        }
    } tree{map, scene, written};
    WalkModelTree(map, tree);
    for (int16_t m = 0; m < kMapCells; ++m) {
        const ChipStat& chip = map[static_cast<size_t>(m)];
        if (!IsChipKindOrCore(chip.ChipType)) {
            continue;
        }
        OverviewScene::Cell& cell = scene.cells[static_cast<size_t>(m)];
        cell.type = chip.ChipType;
        cell.color = chip.Color;
        cell.loose = !written[static_cast<size_t>(m)];
    }
    // A chip the game never reaches still shows what it hangs on in the map:
    // its links to other such chips.
    for (int16_t m = 0; m < kMapCells; ++m) {
        if (!scene.cells[static_cast<size_t>(m)].loose) {
            continue;
        }
        const ChipStat& chip = map[static_cast<size_t>(m)];
        for (int16_t s = 0; s <= chip.ChildNum; ++s) {
            const int16_t child = chip.GetChildVal(s);
            if (child != m && InMap(child) && scene.cells[static_cast<size_t>(child)].loose) {
                scene.links.push_back(LinkOf(child, m, chip.GetChildVec(s)));
            }
        }
    }
    const int16_t current = editor.CurChip();
    scene.current = InMap(current) && IsChipKindOrCore(map[static_cast<size_t>(current)].ChipType)
                        ? current
                        : -1;
    scene.picked = InMap(editor.LinkFrom()) ? editor.LinkFrom() : int16_t{-1};
    scene.H = editor.H();
    scene.V = editor.V();
    return scene;
}

OverviewGeometry::OverviewGeometry(const QRectF& area) {
    const double room = std::min(area.width(), area.height()) / (kMapSide + 1);
    // Whole pixels where they fit, so that the cells' edges stay sharp.
    side = room >= 1 ? std::floor(room) : std::max(room, 0.01);
    const double extent = side * kMapSide;
    origin = QPointF(std::round(area.left() + (area.width() - extent) / 2),
                     std::round(area.top() + (area.height() - extent) / 2));
}

QRectF OverviewGeometry::CellRect(int m) const {
    return QRectF(origin + QPointF((m % kMapSide) * side, (m / kMapSide) * side),
                  QSizeF(side, side));
}

int OverviewGeometry::CellAt(QPointF point) const {
    const QPointF in = (point - origin) / side;
    const int column = static_cast<int>(std::floor(in.x()));
    const int row = static_cast<int>(std::floor(in.y()));
    if (column < 0 || column >= kMapSide || row < 0 || row >= kMapSide) {
        return -1;
    }
    return row * kMapSide + column;
}

void DrawOverview(QPainter& painter, const OverviewScene& scene, const QRectF& area, bool pictures,
                  const QRectF& exposed) {
    const OverviewGeometry g(area);
    const QRectF shown = exposed.isNull() ? area : exposed;
    painter.fillRect(shown, Qt::white);
    const double extent = g.side * kMapSide;
    // The grid: one thin line between rows and between columns, of which only
    // those that cross the repainted area (the others leave no pixel in it).
    if (g.side >= 4) {
        painter.setPen(QPen(kGridColour, 0));
        for (int i = 1; i < kMapSide; ++i) {
            const double at = i * g.side;
            const double x = g.origin.x() + at;
            const double y = g.origin.y() + at;
            if (x >= shown.left() - 1 && x <= shown.right() + 1) {
                painter.drawLine(g.origin + QPointF(at, 0), g.origin + QPointF(at, extent));
            }
            if (y >= shown.top() - 1 && y <= shown.bottom() + 1) {
                painter.drawLine(g.origin + QPointF(0, at), g.origin + QPointF(extent, at));
            }
        }
    }
    painter.setPen(QPen(kMapEdgeColour, 1));
    painter.drawRect(QRectF(g.origin, QSizeF(extent, extent)));

    for (int m = 0; m < kMapCells; ++m) {
        const OverviewScene::Cell& cell = scene.cells[static_cast<size_t>(m)];
        if (cell.type == kTypeEmpty || !HasPalettePicture(cell.type)) {
            continue;
        }
        const QRectF rect = g.CellRect(m);
        if (rect.intersects(shown)) {
            DrawChip(painter, cell, rect, pictures);
        }
    }

    painter.setRenderHint(QPainter::Antialiasing);
    // The tree: a line from each chip to the side of its parent it hangs on;
    // a chip that stands elsewhere also gets a dashed line to the place where
    // the game puts it, and that place a dashed square.
    const double linkWidth = PenWidth(g.side, 10, 1);
    // A repaint after a click covers a few cells, and a full map has 960
    // links: stroking each one only to have the clip throw it away took most
    // of the overview's share of a click. A line's pixels lie within its pen's
    // width (and a pixel of smoothing) of its ends' box; lines whose box
    // misses the repainted area are left out, which leaves every pixel as it was.
    const double reach = linkWidth + 1;
    auto touches = [&shown, reach](QPointF a, QPointF b) {
        return QRectF(a, b).normalized().adjusted(-reach, -reach, reach, reach).intersects(shown);
    };
    painter.setPen(QPen(kLinkColour, linkWidth, Qt::SolidLine, Qt::RoundCap));
    for (const OverviewScene::Link& link : scene.links) {
        const QPointF from = g.CellRect(link.cell).center();
        const QPointF to = SideMiddle(g.CellRect(link.parent), link.vec);
        if (touches(from, to)) {
            painter.drawLine(from, to);
        }
    }
    for (const OverviewScene::Link& link : scene.links) {
        if (!link.away) {
            continue;
        }
        const QRectF place = PlaceRect(g, link.parent, link.vec);
        const QPointF from = g.CellRect(link.cell).center();
        if (!touches(from, place.center()) && !touches(place.topLeft(), place.bottomRight())) {
            continue;
        }
        painter.setPen(QPen(kAwayColour, linkWidth, Qt::DashLine, Qt::RoundCap));
        painter.drawLine(from, place.center());
        Outline(painter, place, kAwayColour, linkWidth, Qt::DashLine);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    const double markWidth = PenWidth(g.side, 6, 2);
    for (int m = 0; m < kMapCells; ++m) {
        const OverviewScene::Cell& cell = scene.cells[static_cast<size_t>(m)];
        if (cell.loose) {
            // A chip on nothing: a red frame and a cross over its picture.
            const QRectF rect = g.CellRect(m);
            Outline(painter, rect, kLooseColour, linkWidth);
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomLeft());
        } else if (cell.type == kTypeCore && m == kCoreCell) {
            Outline(painter, g.CellRect(m), kMapEdgeColour.darker(), linkWidth);
        }
    }
    if (InMap(scene.picked)) {
        Outline(painter, g.CellRect(scene.picked), kPickedColour, markWidth, Qt::DashLine);
    }
    if (InMap(scene.current)) {
        Outline(painter, g.CellRect(scene.current), kCurrentColour, markWidth);
    }
    Outline(painter, ViewRect(g, scene.H, scene.V), kViewFrameColour, PenWidth(g.side, 8, 2));
}

QRegion ChangedRegion(const OverviewScene& before, const OverviewScene& after, const QRectF& area) {
    if (before.links != after.links) {
        return QRegion(area.toAlignedRect());
    }
    const OverviewGeometry g(area);
    // Pens reach a little past a cell's edge; lines from a neighbour may cross it.
    const double pad = PenWidth(g.side, 6, 2) + 1;
    auto cellRect = [&](int m) {
        return g.CellRect(m).adjusted(-pad, -pad, pad, pad).toAlignedRect();
    };
    QRegion region;
    for (int m = 0; m < kMapCells; ++m) {
        if (!(before.cells[static_cast<size_t>(m)] == after.cells[static_cast<size_t>(m)])) {
            region += cellRect(m);
        }
    }
    for (const int16_t m : {before.current, after.current, before.picked, after.picked}) {
        if (InMap(m) && (before.current != after.current || before.picked != after.picked)) {
            region += cellRect(m);
        }
    }
    if (before.H != after.H || before.V != after.V) {
        for (const OverviewScene* scene : {&before, &after}) {
            const QRect outer =
                ViewRect(g, scene->H, scene->V).adjusted(-pad, -pad, pad, pad).toAlignedRect();
            const int in = static_cast<int>(std::ceil(2 * pad));
            region += QRegion(outer) - QRegion(outer.adjusted(in, in, -in, -in));
        }
    }
    return region;
}

} // namespace qve
