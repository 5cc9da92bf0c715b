#pragma once
// Deterministic maps for the benchmarks, built by code.
#include "model/ChipStat.h"

namespace qve::bench {

// Every one of the 961 cells a chip, all in one tree hanging from the core;
// every chip with angle and power ranges, a colour and key steps, and some
// emptied link slots.
void BuildFullMap(ChipMap& map);
// About 300 chips in one tree around the core.
void BuildTypicalMap(ChipMap& map);
// Cells of the tree rooted at root, the root included.
int SubtreeSize(const ChipMap& map, int root);

} // namespace qve::bench
