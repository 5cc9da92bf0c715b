// SPDX-License-Identifier: GPL-3.0-or-later
#include "Codes.h"

#include <array>

namespace qve {

std::string_view DirectionPrefix(int vec) {
    // The table follows the direction codes, east 0 to north 3; a negative or larger vec gives the
    // empty view rather than an index out of bounds.
    static constexpr std::array<std::string_view, 4> prefixes{"E:", "W:", "S:", "N:"};
    return vec >= 0 && vec < 4 ? prefixes[static_cast<size_t>(vec)] : std::string_view{};
}

std::string_view KindKeyword(int type) {
    // Indexed by type code 0..9; entry 8 is empty, so the unused code 8, which IsChipType admits,
    // also yields an empty keyword.
    static constexpr std::array<std::string_view, kTypeCore + 1> keywords{
        "Chip(", "Trim(", "Rudder(", "Frame(", "Wheel(", "Jet(", "Trimf(", "Rudderf(", "", "Core("};
    return IsChipType(type) ? keywords[static_cast<size_t>(type)] : std::string_view{};
}

std::string_view KindName(int type) {
    static constexpr std::array<std::string_view, kTypeCore + 1> names{
        "チップ",   "トリム",   "ラダー",           "チップ(フレーム)",
        "ホイール", "ジェット", "トリム(フレーム)", "ラダー(フレーム)",
        "",         "コア"};
    return IsChipType(type) ? names[static_cast<size_t>(type)] : std::string_view{};
}

} // namespace qve
