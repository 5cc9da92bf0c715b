// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test's way to give an editor a map it has built by hand: the editor reads
// it in as it reads a project file's map (ReplaceMap), so the undo snapshot
// stays and the markers stand around the current chip.
#include "editor/Editor.h"

#include <functional>
#include <memory>

namespace qvetest {

// build changes a copy of the editor's map; current (the editor's current chip
// when -1) is the current chip afterwards.
inline void EditMap(qve::Editor& ed, const std::function<void(qve::ChipMap&)>& build,
                    int16_t current = -1) {
    auto map = std::make_unique<qve::ChipMap>();
    qve::CopyMap(ed.Map(), *map);
    build(*map);
    ed.ReplaceMap(*map, current == -1 ? ed.CurChip() : current);
}

} // namespace qvetest

namespace qvetest {

// The same for the current chip's record alone.
inline void EditCurrent(qve::Editor& ed, const std::function<void(qve::ChipStat&)>& change) {
    const int16_t current = ed.CurChip();
    EditMap(ed, [&](qve::ChipMap& map) { change(map[current]); });
}

} // namespace qvetest
