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
        return num >= 0 && num < 10 ? static_cast<int16_t>(KeyAngles[static_cast<size_t>(num)])
                                    : int16_t{0};
    }
    void SetKeyPower(int16_t num, int16_t val);
    int16_t GetKeyPower(int16_t num) const {
        return num >= 0 && num < 10 ? static_cast<int16_t>(KeyPowers[static_cast<size_t>(num)])
                                    : int16_t{0};
    }

    // Deletes this chip (the record map[num]) and its whole subtree, reaching the
    // children through the map; every reset record asks viewMap for a redraw.
    // A chip reached a second time (a damaged map with a cycle or a chip listed
    // twice) is not visited again, so the walk always ends.
    void Del(int16_t num, ChipMap& map, const RedrawRequest& viewMap);

    // True when a reader sees the same record: every field, both key tables and
    // slots 0..ChildNum.
    friend bool operator==(const ChipStat& a, const ChipStat& b);

  private:
    friend void DelChipChild(ChipMap& map, int16_t num, std::vector<bool>& visited,
                             const RedrawRequest& viewMap);
    void DelWalk(int16_t num, ChipMap& map, std::vector<bool>& visited,
                 const RedrawRequest& viewMap);

    std::array<double, 10> KeyAngles{};
    std::array<double, 10> KeyPowers{};
    std::vector<ChildStat> Childs;
};

// Runs Del on map[num]: how a parent reaches a child's record by its map index.
void DelChipChild(ChipMap& map, int16_t num, std::vector<bool>& visited,
                  const RedrawRequest& viewMap);

// The 24-bit colour of a stored Color value. Only an edited project file can
// bring a value outside 0..16777215 (or a fraction); such a value counts as the
// low 24 bits of its nearest integer (ties to even), the way the value's two's
// complement would read; a value that is not finite counts as black.
uint32_t ColorBits(double value);

// Gives every record of the map Init.
void InitMap(ChipMap& map);

} // namespace qve
