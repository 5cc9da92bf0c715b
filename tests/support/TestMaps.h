// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small maps for tests, built record by record without an editor: every test
// that needs a tree hangs its chips with Hang.
#include "model/ChipStat.h"

#include <QMetaType>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qvetest {

// A map of records given Init, on the heap: a map is too large for a test's stack.
inline std::unique_ptr<qve::ChipMap> EmptyMap() {
    auto map = std::make_unique<qve::ChipMap>();
    qve::InitMap(*map);
    return map;
}

// Makes child a chip of kind type hanging on side vec of parent: parent's new
// last slot names it and its Mother names parent.
inline void Hang(qve::ChipMap& map, int16_t parent, int16_t child, int16_t vec,
                 int16_t type = qve::kTypeChip) {
    map[static_cast<size_t>(child)].ChipType = type;
    map[static_cast<size_t>(child)].Mother = parent;
    map[static_cast<size_t>(parent)].AddChild(child, vec);
}

// The map of a new editor: the core in cell 480 and its four attach markers.
inline void NewEditorMap(qve::ChipMap& map) {
    qve::InitMap(map);
    map[480].ChipType = qve::kTypeCore;
    map[481].ChipType = qve::kTypeMarkerEast;
    map[479].ChipType = qve::kTypeMarkerWest;
    map[511].ChipType = qve::kTypeMarkerSouth;
    map[449].ChipType = qve::kTypeMarkerNorth;
}
inline std::unique_ptr<qve::ChipMap> NewEditorMap() {
    auto map = std::make_unique<qve::ChipMap>();
    NewEditorMap(*map);
    return map;
}

// The core with a Chip east (angle range, key steps 5 and -5) and a Jet north
// (angle 90, power range, red, key step 500), saved with the core current.
inline void ExampleMap(qve::ChipMap& map) {
    NewEditorMap(map);
    Hang(map, 480, 481, qve::kDirEast, qve::kTypeChip);
    Hang(map, 480, 449, qve::kDirNorth, qve::kTypeJet);
    qve::ChipStat& chip = map[481];
    chip.MaxAngle = 30;
    chip.MinAngle = -30;
    chip.StepAngle = 2;
    chip.SetKeyAngle(0, 5);
    chip.SetKeyAngle(1, -5);
    qve::ChipStat& jet = map[449];
    jet.Angle = 90;
    jet.Power = 100;
    jet.MaxPower = 1000;
    jet.StepPower = 50;
    jet.Color = 255;
    jet.SetKeyPower(0, 500);
}

// Every one of the 961 cells a chip of one tree from the core in cell 480, grown
// breadth first over the four neighbours: the map whose every record an edit can
// reach, edges and corners included.
inline void FullMap(qve::ChipMap& map) {
    qve::InitMap(map);
    map[480].ChipType = qve::kTypeCore;
    std::vector<bool> taken(qve::kMapCells, false);
    std::vector<int16_t> queue{480};
    taken[480] = true;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int16_t parent = queue[head];
        for (int16_t vec = qve::kDirEast; vec <= qve::kDirNorth; ++vec) {
            const int16_t child = qve::Neighbour(parent, vec);
            if (child >= 0 && !taken[static_cast<size_t>(child)]) {
                taken[static_cast<size_t>(child)] = true;
                queue.push_back(child);
                Hang(map, parent, child, vec);
            }
        }
    }
}

// A table row's own change to a map, so that each case reads in one place.
using MapEdit = std::function<void(qve::ChipMap&)>;

// What a map reads back as: attach markers become empty cells.
inline void WithoutMarkers(qve::ChipMap& map) {
    for (auto& chip : map) {
        if (qve::IsMarkerType(chip.ChipType)) {
            chip.ChipType = qve::kTypeEmpty;
        }
    }
}

} // namespace qvetest

Q_DECLARE_METATYPE(qvetest::MapEdit)
