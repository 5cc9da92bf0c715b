// SPDX-License-Identifier: GPL-3.0-or-later
#include "History.h"

#include "model/Codes.h"

#include <new>

namespace qve {

namespace {

// Attach markers count as the empty cells they stand on, so a change that only moves the marker
// keeps no record and adds no state.
int16_t Shown(int16_t type) {
    return IsMarkerType(type) ? kTypeEmpty : type;
}

// The text after the last '/', or the whole path when it has none: "a/b/m.qve" gives "m.qve".
std::string NameOnly(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The first state keeps no records, since the editor's map is that state. Only a Loaded start
// remembers a file name.
void History::Start(const EditNote& note, int16_t current, int64_t when) {
    states_.clear();
    origin_ = note.did == EditDid::Loaded ? NameOnly(note.origin) : std::string();
    State state;
    state.when = when;
    state.did = note.did;
    state.current = current;
    states_.push_back(std::move(state));
}

void History::Record(const EditNote& note, const ChipMap& before, const ChipMap& map,
                     const std::vector<int16_t>& touched, int16_t current, int64_t when) {
    if (states_.empty()) {
        return; // no model yet
    }
    State state;
    // A touched record is kept only if it differs once markers are read as empty. It is kept as it
    // was before the edit, with a marker type stored as empty.
    for (const int16_t m : touched) {
        const ChipStat& was = before[m];
        const ChipStat& now = map[m];
        if (!ChipStat::SameRecord(was, Shown(was.ChipType), now, Shown(now.ChipType))) {
            state.before.push_back({m, was});
            state.before.back().record.ChipType = Shown(was.ChipType);
        }
    }
    // An edit that changed no record adds no state.
    if (state.before.empty()) {
        return;
    }
    // Shrinking keeps a long session's memory to the records actually kept.
    state.before.shrink_to_fit();
    state.when = when;
    state.did = note.did;
    state.type = note.type;
    state.cell = note.cell;
    state.count = note.count;
    state.current = current;
    states_.push_back(std::move(state));
    if (states_.size() > kKeptChanges + 1) {
        // The oldest state goes; the next one is where the history now starts.
        states_.pop_front();
        // StateAt reads a state's records only for later states, never for state 0, so the new
        // front's records are freed.
        states_.front().before = {};
    }
}

// Newest changes are undone first, so older records overwrite newer ones. With 5 states and i = 2,
// state 4's records go back, then state 3's. The map is allocated without throwing, so null means
// out of memory or i out of range.
std::unique_ptr<ChipMap> History::StateAt(size_t i, const ChipMap& map, int16_t& current) const {
    auto state = std::unique_ptr<ChipMap>(new (std::nothrow) ChipMap);
    if (!state || i >= states_.size()) {
        return nullptr;
    }
    CopyMap(map, *state);
    for (ChipStat& rec : *state) {
        rec.ChipType = Shown(rec.ChipType);
    }
    for (size_t j = states_.size() - 1; j > i; --j) {
        for (const Kept& kept : states_[j].before) {
            (*state)[kept.cell].SetChip(kept.record);
        }
    }
    current = states_[i].current;
    return state;
}

size_t History::Bytes() const {
    // Capacities are counted rather than sizes, since reserved memory is held too.
    size_t bytes = sizeof(*this) + origin_.capacity();
    for (const State& state : states_) {
        bytes += sizeof(State) + state.before.capacity() * sizeof(Kept);
    }
    return bytes;
}

// i must be below size(). A Loaded state reads as an open with its file name only at index 0 with
// a name remembered; otherwise it reads as a restore.
std::string History::Words(size_t i) const {
    const State& s = states_[i];
    const std::string cell = std::to_string(s.cell);
    const std::string count = std::to_string(s.count);
    switch (s.did) {
    case EditDid::Added:
        return std::string(KindName(s.type)) + "を追加 セル" + cell;
    case EditDid::Placed:
        return std::string(KindName(s.type)) + "を置く セル" + cell;
    case EditDid::Deleted:
        return count + "個のチップを削除";
    case EditDid::Cut:
        return count + "個のチップを切り取り";
    case EditDid::Pasted:
        return count + "個のチップを貼り付け";
    case EditDid::Linked:
        return "セル" + cell + "のチップをつなぐ";
    case EditDid::ChipValues:
        if (s.count == kAnglesChanged) {
            return "角度を設定";
        }
        return s.count == kPowersChanged ? "パワーを設定" : "角度とパワーを設定";
    case EditDid::KeySteps:
        return "キー操作を設定";
    case EditDid::Colour:
        return "色を設定";
    case EditDid::DefaultColour:
        return "デフォルト色に戻す";
    case EditDid::Undone:
        return "元に戻す";
    case EditDid::Restored:
        return "履歴から戻す";
    case EditDid::NewModel:
        return "新規";
    case EditDid::Loaded:
        return i == 0 && !origin_.empty() ? "開く " + origin_ : "復元";
    case EditDid::Nothing:
        break;
    }
    return "変更";
}

} // namespace qve
