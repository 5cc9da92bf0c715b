// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chip record of one map cell and its link records.
#include "MapGeometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qve {

// One link slot: the child's map index and the side of the parent it hangs on.
// An emptied slot holds -1 in both fields.
struct ChildStat {
    int16_t num = 0;
    int16_t Vec = 0;
    friend bool operator==(const ChildStat&, const ChildStat&) = default;
};

// Keys 0 to 9: each chip holds one angle step and one power step per key.
inline constexpr int kKeys = 10;
constexpr bool IsKey(int num) {
    return num >= 0 && num < kKeys;
}

// The version of the record layout that a project file carries: written first,
// and the only one read back.
inline constexpr double kFileVersion = 0.15;

class ChipStat;
// The map, the copy buffer and the undo snapshot are each one of these.
using ChipMap = std::array<ChipStat, kMapCells>;
// Asked once for every record that Del resets, so the view can redraw.
using RedrawRequest = std::function<void()>;

// The link slots of one record. A chip has a few slots (at most four live links
// on the grid, plus the emptied ones a cut or a re-link leaves), so up to
// kNearSlots live inside the record itself and copying a record touches no other
// memory; a longer list lives on the heap, whole.
class LinkSlots {
  public:
    size_t size() const { return count_; }
    ChildStat* data() { return count_ <= kNearSlots ? near_.data() : far_.data(); }
    const ChildStat* data() const { return count_ <= kNearSlots ? near_.data() : far_.data(); }
    ChildStat& operator[](size_t i) { return data()[i]; }
    const ChildStat& operator[](size_t i) const { return data()[i]; }
    // Keeps slots 0..n-1, new ones hold fill.
    void resize(size_t n, ChildStat fill = {});
    // Slots 0..n-1 of other, n at most other.size(). Two short lists (the usual
    // case) copy as one fixed-size block: slots beyond n are never read.
    void CopyFrom(const LinkSlots& other, size_t n) {
        if (n <= kNearSlots && other.count_ <= kNearSlots && count_ <= kNearSlots) {
            near_ = other.near_;
            count_ = static_cast<uint32_t>(n);
            return;
        }
        CopyLong(other, n);
    }
    // Keeps the heap storage for the next long list.
    void clear() {
        count_ = 0;
        far_.clear();
    }

  private:
    void CopyLong(const LinkSlots& other, size_t n);

    // A list of kNearSlots or fewer lives in near_, and far_ is then empty.
    static constexpr size_t kNearSlots = 6;
    uint32_t count_ = 0;
    std::array<ChildStat, kNearSlots> near_{};
    std::vector<ChildStat> far_;
};

// The fixed-size part of a chip record: every field but the link slots, kept in
// one trivially copyable block so that copying a record (the undo snapshot copies
// all 961 after every edit) is one block copy plus its slots.
struct ChipFields {
    int16_t ChipType = 0;
    int16_t ChildNum = 0;
    int16_t Mother = 0;
    double Angle = 0;
    double Power = 0;
    double MaxAngle = 0;
    double MinAngle = 0;
    double MaxPower = 0;
    double MinPower = 0;
    double StepAngle = 0;
    double StepPower = 0;
    // -1 for the kind's default look, else red + 256 * green + 65536 * blue.
    // A double so that any number an edited project file brings is kept as read.
    double Color = 0;

  protected:
    // Key steps are written only from 16-bit integers and read back as such, so
    // 16-bit storage holds exactly what a wider one would, in a quarter of the
    // room: the snapshot of all 961 records then stays within a core's cache.
    std::array<int16_t, kKeys> KeyAngles{};
    std::array<int16_t, kKeys> KeyPowers{};
};

class ChipStat : public ChipFields {
  public:
    void Init();
    // Deep copy of val, empty link slots kept in their places. Inline: the undo
    // snapshot copies every record of the map after each edit.
    void SetChip(const ChipStat& val) {
        if (&val == this) {
            return;
        }
        static_cast<ChipFields&>(*this) = val;
        // Slots 0..ChildNum: the same contents, empty slots included.
        const size_t used = ChildNum >= 0 ? static_cast<size_t>(ChildNum) + 1 : 0;
        const size_t have = val.Childs.size();
        Childs.CopyFrom(val.Childs, used < have ? used : have);
        if (have < used) {
            Childs.resize(used, ChildStat{-1, -1});
        }
    }
    // Fresh, empty link slots 0..ChildNum (none when ChildNum is -1).
    void InitChildStat();
    // Appends a slot; slots are never reused or compacted. A record whose highest
    // slot index is already the largest 16-bit number (only a hand-made file
    // brings one) takes no further slot: its count could not be stored.
    void AddChild(int16_t val, int16_t Vec);
    bool CanAddChild() const { return ChildNum < INT16_MAX; }
    void SetChild(int16_t num, int16_t val, int16_t Vec);
    // -1 for a slot index outside 0..ChildNum.
    int16_t GetChildVal(int16_t num) const;
    int16_t GetChildVec(int16_t num) const;

    void SetKeyAngle(int16_t num, int16_t val);
    int16_t GetKeyAngle(int16_t num) const {
        return IsKey(num) ? KeyAngles[static_cast<size_t>(num)] : int16_t{0};
    }
    void SetKeyPower(int16_t num, int16_t val);
    int16_t GetKeyPower(int16_t num) const {
        return IsKey(num) ? KeyPowers[static_cast<size_t>(num)] : int16_t{0};
    }

    // Deletes this chip, the record map[num], and its whole subtree, reaching the
    // children through the map (WalkLinks): each record after its descendants,
    // and every reset record asks viewMap for a redraw.
    void Del(int16_t num, ChipMap& map, const RedrawRequest& viewMap);
    // Makes the record read as a new one given Init.
    void Clear();

    // True when a reader sees the same record: every field, both key tables and
    // slots 0..ChildNum.
    friend bool operator==(const ChipStat& a, const ChipStat& b);
    // The same, with the record's type codes compared as given.
    static bool SameRecord(const ChipStat& a, int16_t typeA, const ChipStat& b, int16_t typeB);

  private:
    LinkSlots Childs;
};

// The 24-bit colour of a stored Color value. Only an edited project file can
// bring a value outside 0..16777215 (or a fraction); such a value counts as the
// low 24 bits of its nearest integer (ties to even), the way the value's two's
// complement would read; a value that is not finite counts as black.
uint32_t ColorBits(double value);

// Gives every record of the map Init.
void InitMap(ChipMap& map);

// The attach markers around cell: value kMarkersClear makes the neighbours that
// hold no chip empty cells, kMarkersSet gives each of them the marker of its own
// direction. Only the map's range is tested, so an east or west neighbour may
// wrap onto the next or previous row. The editor moves them with the current
// chip; a model read from a file gets them around the core.
void SetMarkers(ChipMap& map, int16_t cell, int16_t value);

// Deep copy of every record of from into to (SetChip), reusing to's storage:
// the undo snapshot, the saved model and the recovery copy.
inline void CopyMap(const ChipMap& from, ChipMap& to) {
    for (size_t m = 0; m < from.size(); ++m) {
        to[m].SetChip(from[m]);
    }
}

// True when a project file written from a and one written from b keep the same
// model: every record equal, an attach marker counting as the empty cell it
// stands on (markers only show where the current chip is).
bool SameModel(const ChipMap& a, const ChipMap& b);

} // namespace qve
