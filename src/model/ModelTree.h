// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip tree as the model text holds it, and which values it writes as
// variables: the one rule that the model text's writer, the model check and the
// overview all follow, so that what they say of a map agrees.
#include "model/ChipStat.h"
#include "model/Codes.h"
#include "model/LinkWalk.h"

namespace qve {

// A value with a range (a maximum or a minimum other than 0) is a variable of the
// model text, which the keys can change; without one its key steps are not
// written.
inline bool HasAngleRange(const ChipStat& c) {
    return c.MaxAngle != 0 || c.MinAngle != 0;
}
inline bool HasPowerRange(const ChipStat& c) {
    return c.MaxPower != 0 || c.MinPower != 0;
}

namespace model_tree {
// The walk's visitor with the writer's rule for a used slot: the model text holds
// a block for a chip kind or the core and nothing for any other cell.
template <class V> struct Written {
    const ChipMap& map;
    V& visitor;
    bool Follows(int16_t child) const {
        return IsChipKindOrCore(map[static_cast<size_t>(child)].ChipType);
    }
    bool Enter(const LinkStep& step) { return link_walk::Enter(visitor, step); }
    void Leave(const LinkStep& step) { link_walk::Leave(visitor, step); }
    void Skip(int16_t parent, int16_t slot) { link_walk::Skip(visitor, parent, slot); }
};
} // namespace model_tree

// The chip tree as the model text holds it: from cell 480, depth first, each
// block in the order it is written, every chip once. The visitor is one of
// WalkLinks (its own Follows is not asked); Skip names the used slots that leave
// no trace in the text: a cell outside the map or without a chip, or a chip
// already written.
template <class Visitor> void WalkModelTree(const ChipMap& map, Visitor& visitor) {
    model_tree::Written<Visitor> written{map, visitor};
    WalkLinks(map, kCoreCell, written);
}

} // namespace qve
