// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one walk over link slots. Deleting, copying, pasting, the link check and
// the model text all follow the slots from one chip down through this walk, so
// that "each chip once" holds in one place: a map brought by a file, or a slot
// left naming an emptied cell, can never make one of them run without end.
#include "ChipStat.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace qve {

// Where the walk stands when it enters a cell.
struct LinkStep {
    int16_t cell;   // the map index entered
    int16_t parent; // the cell whose slot led here; -1 for the root
    int16_t slot;   // that slot of parent; -1 for the root
    int16_t depth;  // 0 for the root, one more for each slot followed
};

// Walks down from root, depth first: a record's used slots in ascending order,
// the whole subtree behind a slot before the next slot. A cell is entered at
// most once, so the walk ends on any map, also one whose links loop or name a
// chip twice. The visitor is either a callable taking a LinkStep (as Enter
// below) or an object with any of these members:
//   bool Follows(int16_t child)    a further test for a child in the map not yet
//                                  entered; without it every such child is entered
//   Enter(const LinkStep&)         on entering a cell, before its slots; when it
//                                  returns bool, false stops the whole walk
//   void Leave(const LinkStep&)    after the cell's whole subtree
//   void Skip(int16_t parent, int16_t slot)
//                                  a used slot whose child is not entered: outside
//                                  the map, entered before, or refused by Follows
// Returns false when Enter stopped the walk. Nothing is entered when root lies
// outside the map. The visitor may change any record except the slots of the
// cells whose subtrees are still being walked.
template <class Visitor> bool WalkLinks(const ChipMap& map, int16_t root, Visitor&& visitor);

namespace link_walk {

template <class Visit> struct EnterOnly {
    Visit& visit;
    bool Enter(const LinkStep& step) { return visit(step); }
};

template <class V> bool Enter(V& v, const LinkStep& step) {
    if constexpr (requires {
                      { v.Enter(step) } -> std::same_as<bool>;
                  }) {
        return v.Enter(step);
    } else {
        if constexpr (requires { v.Enter(step); }) {
            v.Enter(step);
        }
        return true;
    }
}

template <class V> void Leave(V& v, const LinkStep& step) {
    if constexpr (requires { v.Leave(step); }) {
        v.Leave(step);
    }
}

template <class V> bool Follows(V& v, int16_t child) {
    if constexpr (requires { v.Follows(child); }) {
        return v.Follows(child);
    } else {
        return true;
    }
}

template <class V> void Skip(V& v, int16_t parent, int16_t slot) {
    if constexpr (requires { v.Skip(parent, slot); }) {
        v.Skip(parent, slot);
    }
}

} // namespace link_walk

template <class Visitor> bool WalkLinks(const ChipMap& map, int16_t root, Visitor&& visitor) {
    if constexpr (std::invocable<Visitor&, const LinkStep&>) {
        return WalkLinks(map, root,
                         link_walk::EnterOnly<std::remove_reference_t<Visitor>>{visitor});
    } else {
        if (!InMap(root)) {
            return true;
        }
        struct Frame {
            LinkStep step;
            int next; // the next slot to look at
        };
        // A cell is entered once, so the path from the root never holds more
        // cells than the map.
        std::array<Frame, kMapCells> path;
        std::array<bool, kMapCells> entered{};
        size_t depth = 0;
        auto enter = [&](const LinkStep& step) {
            entered[static_cast<size_t>(step.cell)] = true;
            if (!link_walk::Enter(visitor, step)) {
                return false;
            }
            path[depth++] = Frame{step, 0};
            return true;
        };
        if (!enter(LinkStep{root, -1, -1, 0})) {
            return false;
        }
        while (depth > 0) {
            Frame& top = path[depth - 1];
            const ChipStat& rec = map[static_cast<size_t>(top.step.cell)];
            if (top.next > rec.ChildNum) {
                --depth;
                link_walk::Leave(visitor, top.step);
                continue;
            }
            const auto slot = static_cast<int16_t>(top.next++);
            const int16_t child = rec.GetChildVal(slot);
            if (child == -1) {
                continue;
            }
            if (InMap(child) && !entered[static_cast<size_t>(child)] &&
                link_walk::Follows(visitor, child)) {
                if (!enter(LinkStep{child, top.step.cell, slot,
                                    static_cast<int16_t>(top.step.depth + 1)})) {
                    return false;
                }
            } else {
                link_walk::Skip(visitor, top.step.cell, slot);
            }
        }
        return true;
    }
}

} // namespace qve
