// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Map and view geometry, type and direction codes, and the index arithmetic
// between the 31 x 31 chip map and the 11 x 11 view window.
#include <cstdint>
#include <string_view>

namespace qve {

inline constexpr int kMapSide = 31;
inline constexpr int kMapCells = kMapSide * kMapSide; // 961
inline constexpr int kViewSide = 11;
inline constexpr int kViewCells = kViewSide * kViewSide; // 121
inline constexpr int16_t kCoreCell = 480;
inline constexpr int16_t kCentreViewCell = 60;
inline constexpr int16_t kScrollMin = 1;
inline constexpr int16_t kScrollMax = 21;
inline constexpr int16_t kScrollStart = 11;

// Type codes of ChipType; the palette numbers its buttons the same way.
inline constexpr int16_t kTypeChip = 0;
inline constexpr int16_t kTypeTrim = 1;
inline constexpr int16_t kTypeRudder = 2;
inline constexpr int16_t kTypeFrame = 3;
inline constexpr int16_t kTypeWheel = 4;
inline constexpr int16_t kTypeJet = 5;
inline constexpr int16_t kTypeTrimf = 6;
inline constexpr int16_t kTypeRudderf = 7;
inline constexpr int16_t kTypeUnused = 8;
inline constexpr int16_t kTypeCore = 9;
inline constexpr int16_t kTypeEmpty = 10;
inline constexpr int16_t kTypeMarkerEast = 11;
inline constexpr int16_t kTypeMarkerWest = 12;
inline constexpr int16_t kTypeMarkerSouth = 13;
inline constexpr int16_t kTypeMarkerNorth = 14;

// The two values of SetMarker: clear the markers around a cell (they become
// empty cells), or set them, each to the marker of its own direction.
inline constexpr int16_t kMarkersClear = kTypeEmpty;
inline constexpr int16_t kMarkersSet = kTypeMarkerEast;

// Tool numbers that are not chip kinds share the codes 10 to 14.
inline constexpr int16_t kToolDelete = 10;
inline constexpr int16_t kToolLink = 11;
inline constexpr int16_t kToolCopy = 12;
inline constexpr int16_t kToolCut = 13;
inline constexpr int16_t kToolPaste = 14;

// Direction codes of a link's Vec.
inline constexpr int16_t kDirEast = 0;
inline constexpr int16_t kDirWest = 1;
inline constexpr int16_t kDirSouth = 2;
inline constexpr int16_t kDirNorth = 3;

constexpr bool IsChipType(int t) {
    return t >= kTypeChip && t <= kTypeCore;
}
// A code that gives a chip block and a palette chip tool: 0..7 or the core, not 8.
constexpr bool IsChipKindOrCore(int t) {
    return IsChipType(t) && t != kTypeUnused;
}
constexpr bool IsEmptyOrMarker(int t) {
    return t >= kTypeEmpty && t <= kTypeMarkerNorth;
}
constexpr bool IsMarkerType(int t) {
    return t >= kTypeMarkerEast && t <= kTypeMarkerNorth;
}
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

// "E:", "W:", "S:", "N:" for 0..3; empty for any other value.
std::string_view DirectionPrefix(int vec);
// "Chip(" ... "Rudderf(" for 0..7, "Core(" for 9; empty for any other code.
std::string_view KindKeyword(int type);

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
