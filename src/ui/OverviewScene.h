// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the overview shows of the open model, read from the editor at once and
// drawn from alone: every chip with its kind and colour, the links the game
// follows (and where it puts a chip that stands elsewhere), the chips it never
// reaches, the current and the picked chip, and the part of the map the view
// shows. Two scenes compare equal when they draw the same, so the overview
// repaints only what a change touched.
#include "editor/Editor.h"

#include <QRectF>
#include <QRegion>

#include <array>
#include <vector>

class QPainter;

namespace qve {

struct OverviewScene {
    struct Cell {
        int16_t type = kTypeEmpty; // a chip's type code; every other cell is empty
        double color = -1;         // the chip's colour value, -1 for its kind's look
        bool loose = false;        // a chip the model text does not reach
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    // Chip `cell` hangs on side `vec` of `parent`; `away` when it stands
    // elsewhere than that side's neighbour, where the game puts it.
    struct Link {
        int16_t cell = -1;
        int16_t parent = -1;
        int16_t vec = -1;
        bool away = false;
        friend bool operator==(const Link&, const Link&) = default;
    };
    std::array<Cell, kMapCells> cells{};
    std::vector<Link> links;
    int16_t current = -1;
    int16_t picked = -1;
    int16_t H = kScrollStart;
    int16_t V = kScrollStart;
};

// The scene of the editor's model as it is now.
OverviewScene SceneOf(const Editor& editor);

// Where the 31 x 31 map stands in an area: square cells as large as the area
// holds with half a cell around the map, for the links that point past its edge.
struct OverviewGeometry {
    explicit OverviewGeometry(const QRectF& area);
    QRectF CellRect(int m) const;
    // The map cell at a point, -1 outside the map.
    int CellAt(QPointF point) const;
    double side = 1;
    QPointF origin; // the top-left corner of cell 0
};

// Draws the scene. pictures: each chip as an image of its own (for SVG, one
// element a chip), else from cached pixmaps (for the screen). Cells outside
// exposed are left out.
void DrawOverview(QPainter& painter, const OverviewScene& scene, const QRectF& area, bool pictures,
                  const QRectF& exposed = QRectF());

// What must be painted again when the scene changes from `before` to `after`.
QRegion ChangedRegion(const OverviewScene& before, const OverviewScene& after, const QRectF& area);

} // namespace qve
