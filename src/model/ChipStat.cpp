// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChipStat.h"

#include "LinkWalk.h"

#include <algorithm>
#include <cmath>

namespace qve {

// Sets only type, colour, highest slot index and parent; the numbers, key tables and slots keep
// what they held, so Clear empties them first.
void ChipStat::Init() {
    ChipType = kTypeEmpty;
    Color = -1;
    ChildNum = -1;
    Mother = -1;
}

void LinkSlots::resize(size_t n, ChildStat fill) {
    if (n <= kNearSlots) {
        if (count_ > kNearSlots) {
            // From the heap down to kNearSlots or fewer: the kept slots move into near_ and far_
            // empties, so a short list never uses far_. Example: 8 slots to 3 copies far_[0..2].
            std::copy_n(far_.data(), n, near_.data());
            far_.clear();
        } else if (n > count_) {
            // Shrinking inside near_ only lowers count_; the old entries stay behind it and are
            // never read.
            std::fill(near_.begin() + static_cast<std::ptrdiff_t>(count_),
                      near_.begin() + static_cast<std::ptrdiff_t>(n), fill);
        }
    } else {
        if (count_ <= kNearSlots) {
            // The live near_ slots go to far_ first, since data() switches to far_ once count_
            // exceeds kNearSlots.
            far_.assign(near_.begin(), near_.begin() + static_cast<std::ptrdiff_t>(count_));
        }
        far_.resize(n, fill);
    }
    count_ = static_cast<uint32_t>(n);
}

void LinkSlots::CopyLong(const LinkSlots& other, size_t n) {
    if (n <= kNearSlots) {
        std::copy_n(other.data(), n, near_.data());
        far_.clear();
    } else {
        far_.assign(other.data(), other.data() + n);
    }
    count_ = static_cast<uint32_t>(n);
}

void ChipStat::InitChildStat() {
    Childs.clear();
    if (ChildNum >= 0) {
        // ChildNum 2 gives three slots of {-1, -1}; ChildNum -1 or below gives none.
        Childs.resize(static_cast<size_t>(ChildNum) + 1, ChildStat{-1, -1});
    }
}

void ChipStat::AddChild(int16_t val, int16_t Vec) {
    // Slots in use are kept as they are, empty ones included; the new link goes
    // behind the last one.
    if (!CanAddChild()) {
        return;
    }
    // Slots past ChildNum are dropped so the new link lands right behind it: ChildNum 2 keeps
    // 0..2, appends slot 3, stores 3.
    Childs.resize(ChildNum >= 0 ? static_cast<size_t>(ChildNum) + 1 : 0);
    // A ChildNum below -1 counts as -1, so the first new slot is 0.
    ChildNum = static_cast<int16_t>(std::max<int16_t>(ChildNum, -1) + 1);
    Childs.resize(Childs.size() + 1, ChildStat{val, Vec});
}

void ChipStat::SetChild(int16_t num, int16_t val, int16_t Vec) {
    // The list can be shorter than ChildNum + 1, so both bounds are tested; other indices are
    // ignored.
    if (num < 0 || num > ChildNum || static_cast<size_t>(num) >= Childs.size()) {
        return;
    }
    Childs[static_cast<size_t>(num)] = ChildStat{val, Vec};
}

int16_t ChipStat::GetChildVal(int16_t num) const {
    if (num < 0 || num > ChildNum || static_cast<size_t>(num) >= Childs.size()) {
        return -1;
    }
    return Childs[static_cast<size_t>(num)].num;
}

int16_t ChipStat::GetChildVec(int16_t num) const {
    if (num < 0 || num > ChildNum || static_cast<size_t>(num) >= Childs.size()) {
        return -1;
    }
    return Childs[static_cast<size_t>(num)].Vec;
}

void ChipStat::SetKeyAngle(int16_t num, int16_t val) {
    if (IsKey(num)) {
        KeyAngles[static_cast<size_t>(num)] = val;
    }
}

void ChipStat::SetKeyPower(int16_t num, int16_t val) {
    if (IsKey(num)) {
        KeyPowers[static_cast<size_t>(num)] = val;
    }
}

void ChipStat::Del(int16_t num, ChipMap& map, const RedrawRequest& viewMap) {
    // Each record is reset on leaving it, after all of its descendants; its own
    // slots need no emptying, since the reset drops them.
    struct Deleting {
        ChipMap& map;
        const RedrawRequest& viewMap;
        void Leave(const LinkStep& step) {
            map[static_cast<size_t>(step.cell)].Clear();
            if (viewMap) {
                viewMap();
            }
        }
    };
    // Each cell is entered once, so looping or repeated links still reset each record once; root
    // num is reset last, and a num outside the map resets nothing.
    WalkLinks(map, num, Deleting{map, viewMap});
}

void ChipStat::Clear() {
    // Field by field, so that the link list keeps its storage for the next chip.
    Angle = Power = MaxAngle = MinAngle = MaxPower = MinPower = StepAngle = StepPower = 0;
    KeyAngles.fill(0);
    KeyPowers.fill(0);
    Childs.clear();
    Init();
}

uint32_t ColorBits(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double kSpan = 16777216.0;
    // Ties go to even in the default rounding mode; fmod keeps the sign, so -1 becomes 16777215
    // below.
    double low = std::fmod(std::nearbyint(value), kSpan);
    if (low < 0) {
        low += kSpan;
    }
    return static_cast<uint32_t>(low);
}

void InitMap(ChipMap& map) {
    for (auto& chip : map) {
        chip.Clear();
    }
}

void SetMarkers(ChipMap& map, int16_t cell, int16_t value) {
    // East, west, south, north: the order of the direction codes.
    for (int16_t d = kDirEast; d <= kDirNorth; ++d) {
        const int16_t n = Neighbour(cell, d);
        // Chips stay untouched; a negative Neighbour means the step leaves the map.
        if (n < 0 || !IsEmptyOrMarker(map[static_cast<size_t>(n)].ChipType)) {
            continue;
        }
        // Directions 0..3 give marker codes 11..14; any value but kMarkersClear sets them.
        map[static_cast<size_t>(n)].ChipType =
            value == kMarkersClear ? kTypeEmpty : static_cast<int16_t>(kTypeMarkerEast + d);
    }
}

bool operator==(const ChipStat& a, const ChipStat& b) {
    return ChipStat::SameRecord(a, a.ChipType, b, b.ChipType);
}

bool ChipStat::SameRecord(const ChipStat& a, int16_t typeA, const ChipStat& b, int16_t typeB) {
    if (typeA != typeB || a.Angle != b.Angle || a.Power != b.Power || a.MaxAngle != b.MaxAngle ||
        a.MinAngle != b.MinAngle || a.MaxPower != b.MaxPower || a.MinPower != b.MinPower ||
        a.StepAngle != b.StepAngle || a.StepPower != b.StepPower || a.Color != b.Color ||
        a.ChildNum != b.ChildNum || a.Mother != b.Mother || a.KeyAngles != b.KeyAngles ||
        a.KeyPowers != b.KeyPowers) {
        return false;
    }
    // The ChildNum fields match here; GetChildVal gives -1 for a slot missing from the list, so it
    // equals a stored {-1, -1} slot.
    for (int slot = 0; slot <= a.ChildNum; ++slot) {
        if (a.GetChildVal(slot) != b.GetChildVal(slot) ||
            a.GetChildVec(slot) != b.GetChildVec(slot)) {
            return false;
        }
    }
    return true;
}

bool SameModel(const ChipMap& a, const ChipMap& b) {
    // Markers 11..14 compare as empty code 10, so where the current chip stands never makes maps
    // differ.
    const auto shown = [](int16_t type) { return IsMarkerType(type) ? kTypeEmpty : type; };
    for (size_t m = 0; m < a.size(); ++m) {
        if (!ChipStat::SameRecord(a[m], shown(a[m].ChipType), b[m], shown(b[m].ChipType))) {
            return false;
        }
    }
    return true;
}

} // namespace qve
