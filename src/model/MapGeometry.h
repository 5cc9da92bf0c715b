// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Map and view geometry: the sizes of the 31 x 31 chip map and the 11 x 11 view
// window, neighbours on the map, and the index arithmetic between the two.
#include "model/Codes.h"

#include <cstdint>

namespace qve {

inline constexpr int kMapSide = 31;
inline constexpr int kMapCells = kMapSide * kMapSide; // 961
inline constexpr int kViewSide = 11;
inline constexpr int kViewCells = kViewSide * kViewSide; // 121
inline constexpr int16_t kCoreCell = 480;
inline constexpr int16_t kScrollMin = 1;
inline constexpr int16_t kScrollMax = 21;
inline constexpr int16_t kScrollStart = 11;

constexpr bool InMap(int m) {
    return m >= 0 && m < kMapCells;
}

// Map offset of the neighbour in direction d (0 east, 1 west, 2 south, 3 north).
// Rows are never tested: east of column 30 is column 0 of the next row.
constexpr int DirectionOffset(int d) {
    switch (d) {
    case kDirEast:
        return 1;
    case kDirWest:
        return -1;
    case kDirSouth:
        return kMapSide;
    case kDirNorth:
        return -kMapSide;
    default:
        return 0;
    }
}

// Map index of the neighbour of m in direction d, or -1 when it lies outside 0..960.
constexpr int16_t Neighbour(int m, int d) {
    const int n = m + DirectionOffset(d);
    return InMap(n) ? static_cast<int16_t>(n) : int16_t{-1};
}

// View cell index -> map index shown there, for scroll values H and V (1..21).
int16_t ChipToMap(int val, int H, int V);
// Map index -> view cell index; meaningful only when IsVisible holds, may lie
// outside 0..120.
int16_t MapToChip(int val, int H, int V);
// True when map index m is shown in the view at scroll values H and V.
bool IsVisible(int m, int H, int V);
// The weaker test of the paste: the back conversion alone, which accepts every
// cell in the view's columns whatever its row.
bool InViewColumns(int m, int H, int V);

} // namespace qve
