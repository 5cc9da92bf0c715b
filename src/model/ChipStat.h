#pragma once
// The chip record of one map cell and its link records.
#include "MapGeometry.h"

#include <array>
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

class ChipStat {
  public:
    int16_t ChipType = 0;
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
    int16_t ChildNum = 0;
    int16_t Mother = 0;

    void Init();
    // Deep copy of val, empty link slots kept in their places.
    void SetChip(const ChipStat& val);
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
        return IsKey(num) ? static_cast<int16_t>(KeyAngles[static_cast<size_t>(num)]) : int16_t{0};
    }
    void SetKeyPower(int16_t num, int16_t val);
    int16_t GetKeyPower(int16_t num) const {
        return IsKey(num) ? static_cast<int16_t>(KeyPowers[static_cast<size_t>(num)]) : int16_t{0};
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

  private:
    std::array<double, kKeys> KeyAngles{};
    std::array<double, kKeys> KeyPowers{};
    std::vector<ChildStat> Childs;
};

// The 24-bit colour of a stored Color value. Only an edited project file can
// bring a value outside 0..16777215 (or a fraction); such a value counts as the
// low 24 bits of its nearest integer (ties to even), the way the value's two's
// complement would read; a value that is not finite counts as black.
uint32_t ColorBits(double value);

// Gives every record of the map Init.
void InitMap(ChipMap& map);

} // namespace qve
