// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of one open model: its states since it was opened or made new,
// each with its time and what changed. It holds the map as it stands only in
// the editor: each change keeps the records it changed as they were before it,
// so that any earlier state is the present map with the later changes' records
// put back, and a long session costs little memory. The attach markers only
// show where the current chip is: they count as the empty cells they stand on.
#include "editor/Editor.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qve {

class History {
  public:
    // The changes kept besides the state they start from; the oldest go first.
    static constexpr size_t kKeptChanges = 1000;

    // A model opened or made new: the history starts again from it.
    void Start(const EditNote& note, int16_t current, int64_t when);
    // After an edit that may have changed the model: before holds every
    // touched record as it stood before the edit (the undo snapshot), map as
    // it stands now. An edit that changed no record adds no state.
    void Record(const EditNote& note, const ChipMap& before, const ChipMap& map,
                const std::vector<int16_t>& touched, int16_t current, int64_t when);

    // States, 0 the oldest kept; size() - 1 is the model as it stands.
    size_t size() const { return states_.size(); }
    // When state i came to be, in milliseconds since 1970 (UTC).
    int64_t When(size_t i) const { return states_[i].when; }
    // What made state i, in the user's words.
    std::string Words(size_t i) const;
    // State i as a whole map (markers empty) and its current chip, made from
    // map, the model as it stands now. Null when out of memory.
    std::unique_ptr<ChipMap> StateAt(size_t i, const ChipMap& map, int16_t& current) const;
    // The memory the kept states hold, in bytes.
    size_t Bytes() const;

  private:
    struct Kept {
        int16_t cell;
        ChipStat record;
    };
    struct State {
        int64_t when = 0;
        EditDid did = EditDid::Nothing;
        int16_t type = 0;
        int16_t cell = -1;
        int32_t count = 0;
        int16_t current = kCoreCell;
        // The records this change changed, as they were before it.
        std::vector<Kept> before;
    };
    std::deque<State> states_;
    // The name of the file the oldest state was opened from.
    std::string origin_;
};

} // namespace qve
