// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The model check: what the Quorvel application will not see, or will see other
// than the user meant, read from the map alone and said before the export. It
// walks the chip tree with the model text writer's own walk and rules
// (WalkModelTree, HasAngleRange, HasPowerRange), so that it says exactly what
// the export leaves out, and it changes nothing.
#include "model/ChipStat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qve {

enum class FindingKind {
    CoreMissing,         // cell 480 holds no chip: there is no model text at all
    TooManyChips,        // more chip blocks than the application may load (count)
    RootNotCore,         // cell 480 holds a chip that is not the core
    Unattached,          // a chip the tree does not reach (count: the chips behind it)
    SecondLink,          // a further link to a chip written elsewhere (other: its parent)
    AwayFromParent,      // not the map neighbour on the side it hangs on (other, vec)
    NestedCore,          // a copy of the core inside the tree
    CoreValuesUnused,    // a core's angle, power, colour or key steps
    KeysWithoutRange,    // key steps on a value without a range (angle)
    InvertedRange,       // minimum above maximum (angle)
    DefaultOutsideRange, // default outside its range (angle)
    ValuesWithoutChip,   // a range kept in a cell that holds no chip (angle: its angle's)
    SamePlace,           // a model text's chip where the game shows another (other)
};

struct Finding {
    FindingKind kind = FindingKind::CoreMissing;
    int16_t cell = -1;      // the chip the finding is about; -1: the model as a whole
    int16_t type = -1;      // its type code
    int16_t other = -1;     // the parent of SecondLink and AwayFromParent; SamePlace:
                            // the chip the game shows in the same place, first in the text
    int16_t otherType = -1; // SamePlace: the type code of other
    int16_t vec = -1;       // AwayFromParent: the side it hangs on
    int count = 0;          // TooManyChips: chips in the tree; Unattached: chips behind it
    bool angle = true;      // the value of the last three kinds: angle, else power
    double value = 0, min = 0, max = 0; // its default and range
    // CoreValuesUnused: which of the core's values are set.
    bool coreAngle = false, corePower = false, coreColor = false, coreKeys = false;

    friend bool operator==(const Finding&, const Finding&) = default;
};

// Every finding of the map: those about the model as a whole first, then by
// map cell, and for one cell in the order of FindingKind.
std::vector<Finding> CheckModel(const ChipMap& map);

// The line of the chip block that each map cell's chip was read from; 0 for a
// cell that holds none.
using ChipLines = std::array<int, kMapCells>;
// The findings of a model text, read into map with the lines of its chips: a
// text has lines, not cells, and where its chips stand is what the game makes
// of its sides, one step from the parent's place each, not the cells the
// import gave them. So the places the import chose say nothing (no
// AwayFromParent), and a chip the game shows on the place of another chip is
// said (SamePlace). Ordered by line, those about the whole model first.
std::vector<Finding> CheckModelText(const ChipMap& map, const ChipLines& lines);

// "セル481 (行15 列16) トリム: " (with lines, a model text's "12行目 トリム: ")
// and one sentence of what the user will see in the game; a finding about the
// whole model is its sentence alone.
std::string FindingText(const Finding& finding, const ChipLines* lines = nullptr);
// The window's message: the count, then the findings (at most maxShown of
// them, the rest said by number); "nothing found" for none.
std::string CheckSummaryText(const std::vector<Finding>& findings, size_t maxShown);
// Every finding, one a line.
std::string FindingLines(const std::vector<Finding>& findings);

} // namespace qve
