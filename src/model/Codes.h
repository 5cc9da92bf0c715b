// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes a map record carries: what a cell holds (a chip kind, the core, an
// empty cell or an attach marker), the palette's tools, which share those
// numbers, and the four directions of a link; with their words in the model text.
#include <cstdint>
#include <string_view>

namespace qve {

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

// "E:", "W:", "S:", "N:" for 0..3; empty for any other value.
std::string_view DirectionPrefix(int vec);
// "Chip(" ... "Rudderf(" for 0..7, "Core(" for 9; empty for any other code.
std::string_view KindKeyword(int type);
// The kind as the user knows it, UTF-8: the chip tools' tooltips for 0..7
// ("チップ" ... "ラダー(フレーム)"), "コア" for 9; empty for any other code.
std::string_view KindName(int type);

} // namespace qve
