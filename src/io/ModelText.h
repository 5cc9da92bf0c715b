// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Quorvel model text: variable, key, body and script sections, built in
// memory from a map. The chip walk from cell 480 always ends: it follows a used
// link slot only to a cell inside the map that holds a chip, and writes each chip
// at most once.
#include "model/ChipStat.h"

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

// The colour text after "color=#": the stored red + 256 * green + 65536 * blue
// written with red first.
std::string ColorText(double stored);

} // namespace qve
