// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Deterministic maps for the benchmarks, built by code.
#include "model/ChipStat.h"

#include <string_view>

namespace qve::bench {

// Every one of the 961 cells a chip, all in one tree hanging from the core;
// every chip with angle and power ranges, a colour and key steps, and some
// emptied link slots.
void BuildFullMap(ChipMap& map);
// About 300 chips in one tree around the core.
void BuildTypicalMap(ChipMap& map);
// Cells of the tree rooted at root, the root included.
int SubtreeSize(const ChipMap& map, int root);

// The least any reader of a text does: calls line(first, last) for each line,
// LF excluded; the readers' baselines count their numbers within it.
template <class Line> void ForEachLine(std::string_view text, Line line) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) {
            eol = text.size();
        }
        line(text.data() + pos, text.data() + eol);
        pos = eol + 1;
    }
}

} // namespace qve::bench
