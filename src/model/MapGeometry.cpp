// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapGeometry.h"

#include <cmath>

namespace qve {

// With H = V = 11, view cell 60 (row 5, column 5) gives (11 + 5 - 1) * 31 + 11 + 4 = 480, the core
// cell.
int16_t ChipToMap(int val, int H, int V) {
    const double r = std::floor(val / 11.0);
    const double c = val - 11.0 * r;
    return static_cast<int16_t>((V + r - 1) * 31 + H + (c - 1));
}

int16_t MapToChip(int val, int H, int V) {
    const double R = std::floor(val / 31.0);
    const double C = val - 31.0 * R;
    return static_cast<int16_t>((R - V + 1) * 11 + (C + 1) - H);
}

bool InViewColumns(int m, int H, int V) {
    return ChipToMap(MapToChip(m, H, V), H, V) == m;
}

bool IsVisible(int m, int H, int V) {
    const int v = MapToChip(m, H, V);
    // The range test alone accepts a map cell just left of the window, whose column wraps into the
    // previous view row; the round trip rejects it.
    return v >= 0 && v < kViewCells && InViewColumns(m, H, V);
}

} // namespace qve
