// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Quorvel model text: variable, key, body and script sections, built in
// memory from a map. The chip walk from cell 480 always ends: it follows a used
// link slot only to a cell inside the map that holds a chip, and writes each chip
// at most once.
#include "model/ChipStat.h"
#include "model/ModelTree.h"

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
