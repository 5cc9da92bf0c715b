// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Quorvel model text: variable, key, body and script sections, built in
// memory from a map. The chip walk from cell 480 always ends: it follows a used
// link slot only to a cell inside the map that holds a chip, and writes each chip
// at most once.
#include "model/ChipStat.h"
#include "model/LinkWalk.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qve {

// Above this many chip blocks the Quorvel application may fail to load a model.
inline constexpr int kMaxLoadableChips = 512;

// Why a map has no model text.
enum class ExportProblem {
    CoreMissing, // cell 480 holds no chip: there is no tree to write
};

struct ModelExport {
    std::string text;    // the whole file, CR LF after every line; empty with an error
    int16_t ChipSum = 0; // chip blocks written, the core's included
    std::optional<ExportProblem> error;
};

ModelExport ExportModel(const ChipMap& map);

// Why the map has no model text at all, or nothing.
std::optional<ExportProblem> ExportProblemOf(const ChipMap& map);

// A value with a range (a maximum or a minimum other than 0) is a variable of the
// model text, which the keys can change; without one its key steps are not
// written.
inline bool HasAngleRange(const ChipStat& c) {
    return c.MaxAngle != 0 || c.MinAngle != 0;
}
inline bool HasPowerRange(const ChipStat& c) {
    return c.MaxPower != 0 || c.MinPower != 0;
}

namespace model_tree {
// The walk's visitor with the writer's rule for a used slot: the model text holds
// a block for a chip kind or the core and nothing for any other cell.
template <class V> struct Written {
    const ChipMap& map;
    V& visitor;
    bool Follows(int16_t child) const {
        return IsChipKindOrCore(map[static_cast<size_t>(child)].ChipType);
    }
    bool Enter(const LinkStep& step) { return link_walk::Enter(visitor, step); }
    void Leave(const LinkStep& step) { link_walk::Leave(visitor, step); }
    void Skip(int16_t parent, int16_t slot) { link_walk::Skip(visitor, parent, slot); }
};
} // namespace model_tree

// The chip tree as the model text holds it: from cell 480, depth first, each
// block in the order it is written, every chip once. The visitor is one of
// WalkLinks (its own Follows is not asked); Skip names the used slots that leave
// no trace in the text: a cell outside the map or without a chip, or a chip
// already written.
template <class Visitor> void WalkModelTree(const ChipMap& map, Visitor& visitor) {
    model_tree::Written<Visitor> written{map, visitor};
    WalkLinks(map, kCoreCell, written);
}

// A colour is stored as red + 256 * green + 65536 * blue; the model text writes
// its hexadecimal digits red first (#RRGGBB). The two orders differ by the swap
// of the red and the blue byte: the writer makes it, the reader undoes it.
constexpr uint32_t ColorInTextOrder(uint32_t stored) {
    return ((stored & 0xFFu) << 16) | (stored & 0xFF00u) | ((stored >> 16) & 0xFFu);
}
constexpr uint32_t ColorInStoredOrder(uint32_t text) {
    return ColorInTextOrder(text); // the swap undoes itself
}

// The colour text after "color=#": the stored colour's 24 bits in text order.
std::string ColorText(double stored);

} // namespace qve
