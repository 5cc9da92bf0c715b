// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"

#include <vector>

namespace qve::bench {

namespace {

// Grows a tree from the core in breadth-first order over the four neighbours
// (rows not wrapped) until limit cells hold a chip.
void BuildTree(ChipMap& map, int limit) {
    InitMap(map);
    std::vector<bool> taken(kMapCells, false);
    // The queue never shrinks; head walks along it, so it ends up holding the placed cells in
    // breadth-first order, and its size equals placed.
    std::vector<int> queue{kCoreCell};
    taken[kCoreCell] = true;
    map[kCoreCell].ChipType = kTypeCore;
    int placed = 1;
    // Stops once limit cells are placed or the queue runs out. The grid is connected, so a limit
    // of kMapCells reaches every cell.
    for (size_t head = 0; head < queue.size() && placed < limit; ++head) {
        const int parent = queue[head];
        for (int d = 0; d < 4 && placed < limit; ++d) {
            const int row = parent / kMapSide;
            const int col = parent % kMapSide;
            // The comparisons turn into 0 or 1, so only the matching direction moves the row or
            // column. The bounds check below drops steps off the edge instead of wrapping them.
            const int r = row + (d == kDirSouth) - (d == kDirNorth);
            const int c = col + (d == kDirEast) - (d == kDirWest);
            if (r < 0 || r >= kMapSide || c < 0 || c >= kMapSide) {
                continue;
            }
            const int child = r * kMapSide + c;
            if (taken[child]) {
                continue;
            }
            taken[child] = true;
            queue.push_back(child);
            ++placed;
            ChipStat& chip = map[child];
            // Every field is derived from the cell index, so builds are repeatable. For example,
            // cell 481 gets type 1, Angle 31, MinAngle -35, MaxAngle 38, StepAngle 1.5, Power 81,
            // MaxPower 1481.
            chip.ChipType = static_cast<int16_t>(child % 8);
            chip.Angle = child % 45;
            chip.MinAngle = -30 - child % 7;
            chip.MaxAngle = 30 + child % 11;
            chip.StepAngle = 0.5 + child % 3;
            chip.Power = child % 100;
            chip.MinPower = 0;
            chip.MaxPower = 1000 + child;
            chip.StepPower = 25.25;
            chip.Color = (child * 2654435761u) & 0xFFFFFF;
            chip.Mother = static_cast<int16_t>(parent);
            for (int16_t k = 0; k < kKeys; ++k) {
                // Key angles fall in -3..3; key powers are nonzero only when k is a multiple of 3.
                chip.SetKeyAngle(k, static_cast<int16_t>((child + k) % 7 - 3));
                chip.SetKeyPower(k, static_cast<int16_t>((k % 3 == 0) ? 100 + child % 50 : 0));
            }
            ChipStat& mother = map[parent];
            if (child % 5 == 0) {
                // an emptied slot before the real one, as a cut or a re-link leaves
                mother.AddChild(static_cast<int16_t>(child), static_cast<int16_t>(d));
                // Overwrites the slot just added with -1 links, so the mother keeps an empty entry
                // ahead of the real child link added next.
                mother.SetChild(mother.ChildNum, -1, -1);
            }
            mother.AddChild(static_cast<int16_t>(child), static_cast<int16_t>(d));
        }
    }
}

// Depth-first over child slots 0 through ChildNum. Cells InMap rejects and cells already seen end
// the walk, so each cell is counted at most once.
void Count(const ChipMap& map, int cell, std::vector<bool>& seen, int& n) {
    if (!InMap(cell) || seen[cell]) {
        return;
    }
    seen[cell] = true;
    ++n;
    const ChipStat& chip = map[cell];
    for (int s = 0; s <= chip.ChildNum; ++s) {
        Count(map, chip.GetChildVal(s), seen, n);
    }
}

} // namespace

void BuildFullMap(ChipMap& map) {
    BuildTree(map, kMapCells);
}

void BuildTypicalMap(ChipMap& map) {
    // 300 includes the core.
    BuildTree(map, 300);
}

int SubtreeSize(const ChipMap& map, int root) {
    std::vector<bool> seen(kMapCells, false);
    int n = 0;
    Count(map, root, seen, n);
    return n;
}

} // namespace qve::bench
