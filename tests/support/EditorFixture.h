// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers shared by the editor tests: an editor whose hooks count their calls,
// clicks addressed by map index, and the checks every edited map must pass.
#include "HookCounts.h"
#include "TestMaps.h"
#include "editor/Editor.h"

#include <QString>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qvetest {

using namespace qve;

inline std::unique_ptr<Editor> MakeEditor(HookCounts& counts) {
    auto ed = std::make_unique<Editor>();
    CountHooks(*ed, counts);
    ed->Form_Load();
    counts.clear();
    return ed;
}

// Clicks the view cell that shows map cell m; m must be in view.
inline void ClickMap(Editor& ed, int16_t m) {
    QVERIFY2(ed.IsVisible(m), qPrintable(QStringLiteral("cell %1 not in view").arg(m)));
    ed.Chip_Click(ed.MapToChip(m));
}

// Selects tool t and clicks map cell m with it.
inline void Use(Editor& ed, int16_t t, int16_t m) {
    ed.Command1_Click(t);
    ClickMap(ed, m);
}

// A table row's own steps on an editor, so that each case reads in one place.
using EditorSteps = std::function<void(Editor&)>;

struct Slot {
    int16_t child;
    int16_t vec;
    friend bool operator==(const Slot&, const Slot&) = default;
};

inline std::vector<Slot> UsedSlots(const ChipStat& rec) {
    std::vector<Slot> out;
    for (int s = 0; s <= rec.ChildNum; ++s) {
        if (rec.GetChildVal(s) != -1) {
            out.push_back({rec.GetChildVal(s), rec.GetChildVec(s)});
        }
    }
    return out;
}

// Number of used slots anywhere in the map that name cell m.
inline int ListedBy(const ChipMap& map, int16_t m) {
    int n = 0;
    for (const auto& rec : map) {
        for (const Slot& s : UsedSlots(rec)) {
            n += s.child == m ? 1 : 0;
        }
    }
    return n;
}

// The map the default tree fixture builds: the core at 480 with a Chip A east
// (481), which holds a Wheel W south (512); and a Jet J west of the core (479).
// The core is current again at the end, with its markers on 511 and 449.
inline void BuildTree(Editor& ed) {
    Use(ed, kTypeChip, 481);
    Use(ed, kTypeWheel, 512);
    Use(ed, kTypeJet, 480);
    ClickMap(ed, 479);
    ClickMap(ed, 480);
}

// Empty when parents and children agree, else the first chip where they do not:
// a chip listed by a record names that record as its Mother, and a chip whose
// Mother is not -1 is listed by that record.
inline QString ParentsDisagree(const ChipMap& map) {
    for (int16_t p = 0; p < kMapCells; ++p) {
        for (const Slot& s : UsedSlots(map[p])) {
            if (InMap(s.child) && IsChipType(map[s.child].ChipType) && map[s.child].Mother != p) {
                return QStringLiteral("chip %1 is listed by %2 but names %3 as its parent")
                    .arg(s.child)
                    .arg(p)
                    .arg(map[s.child].Mother);
            }
        }
    }
    for (int16_t c = 0; c < kMapCells; ++c) {
        const int16_t mother = map[c].Mother;
        if (IsChipType(map[c].ChipType) && mother != -1) {
            const std::vector<Slot> listed =
                InMap(mother) ? UsedSlots(map[mother]) : std::vector<Slot>{};
            if (std::none_of(listed.begin(), listed.end(),
                             [c](const Slot& s) { return s.child == c; })) {
                return QStringLiteral("chip %1 names %2 as its parent, which does not list it")
                    .arg(c)
                    .arg(mother);
            }
        }
    }
    return {};
}

// Empty when the map is sound, else what is wrong: every used slot names a cell
// in the map, only chips hold used slots, no chip is listed twice, no chip is
// its own descendant, parents and children agree, and the markers stand
// exactly on the in-map neighbours of the current cell that hold no chip.
inline QString Unsound(const Editor& ed) {
    const ChipMap& map = ed.Map();
    if (QString parents = ParentsDisagree(map); !parents.isEmpty()) {
        return parents;
    }
    std::vector<int16_t> lister(kMapCells, -1);
    for (int16_t p = 0; p < kMapCells; ++p) {
        const auto used = UsedSlots(map[p]);
        if (!used.empty() && !IsChipType(map[p].ChipType)) {
            return QStringLiteral("non-chip %1 holds a link").arg(p);
        }
        for (const Slot& s : used) {
            if (!InMap(s.child)) {
                return QStringLiteral("%1 names cell %2").arg(p).arg(s.child);
            }
            if (IsChipType(map[s.child].ChipType) && lister[s.child] != -1) {
                return QStringLiteral("chip %1 listed twice").arg(s.child);
            }
            lister[s.child] = p;
        }
    }
    for (int16_t c = 0; c < kMapCells; ++c) {
        int16_t up = lister[c];
        for (int steps = 0; up != -1; ++steps) {
            if (up == c || steps > kMapCells) {
                return QStringLiteral("chip %1 is its own descendant").arg(c);
            }
            up = lister[up];
        }
    }
    for (int16_t m = 0; m < kMapCells; ++m) {
        int16_t expected = IsChipType(map[m].ChipType) ? map[m].ChipType : kTypeEmpty;
        if (!IsChipType(map[m].ChipType)) {
            for (int16_t d = kDirEast; d <= kDirNorth; ++d) {
                if (Neighbour(ed.CurChip(), d) == m) {
                    expected = static_cast<int16_t>(kTypeMarkerEast + d);
                }
            }
        }
        if (map[m].ChipType != expected) {
            return QStringLiteral("cell %1 holds %2, expected %3")
                .arg(m)
                .arg(map[m].ChipType)
                .arg(expected);
        }
    }
    return {};
}

} // namespace qvetest

Q_DECLARE_METATYPE(qvetest::EditorSteps)
