// SPDX-License-Identifier: GPL-3.0-or-later
#include "MapGeometry.h"

#include <array>
#include <cmath>

namespace qve {

std::string_view DirectionPrefix(int vec) {
    static constexpr std::array<std::string_view, 4> prefixes{"E:", "W:", "S:", "N:"};
    return vec >= 0 && vec < 4 ? prefixes[static_cast<size_t>(vec)] : std::string_view{};
}

std::string_view KindKeyword(int type) {
    static constexpr std::array<std::string_view, kTypeCore + 1> keywords{
        "Chip(", "Trim(", "Rudder(", "Frame(", "Wheel(", "Jet(", "Trimf(", "Rudderf(", "", "Core("};
    return IsChipType(type) ? keywords[static_cast<size_t>(type)] : std::string_view{};
}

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
    return v >= 0 && v < kViewCells && InViewColumns(m, H, V);
}

} // namespace qve
