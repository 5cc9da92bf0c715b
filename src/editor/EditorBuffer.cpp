// The copy buffer: copying a subtree into it and writing it back onto the map.
#include "Editor.h"

namespace qve {

void Editor::FillBuffer(int16_t k) {
    InitMap(BufferChip);
    SetBuffer(k);
    BufferBase = k;
}

void Editor::SetBuffer(int16_t num) {
    if (!HoldsChip(num)) {
        return;
    }
    CellFlags visited{};
    SetBufferWalk(num, visited);
}

void Editor::SetBufferWalk(int16_t num, CellFlags& visited) {
    visited[num] = true;
    ChipStat& copy = BufferChip[num];
    copy.SetChip(MapChip[num]);
    for (int slot = 0; slot <= copy.ChildNum; ++slot) {
        const int16_t child = copy.GetChildVal(slot);
        if (child == -1) {
            continue;
        }
        // Only chips travel with a copy: a slot naming a cut chip's emptied cell,
        // or a chip already copied, is emptied in the buffer.
        if (HoldsChip(child) && !visited[child]) {
            SetBufferWalk(child, visited);
        } else {
            copy.SetChild(slot, -1, -1);
        }
    }
}

bool Editor::CanPaste(int16_t num) const {
    CellFlags targets{};
    return PasteTargets(num, targets);
}

void Editor::PutBuffer(int16_t num) {
    CellFlags targets{};
    if (!PasteTargets(num, targets)) {
        return;
    }
    UnlinkCells(targets, BufferChip[BufferBase].Mother, BufferBase);
    PasteWrite(num, targets);
}

bool Editor::PasteTargets(int16_t num, CellFlags& targets) const {
    // A paste writes all of the subtree or nothing: each record must land inside
    // the map, in a column the view shows, on a cell that holds no chip.
    targets.fill(false);
    const int16_t base = BufferBase;
    if (!InMap(base) || !InMap(num)) {
        return false;
    }
    const int d = num - base;
    return WalkLinks(BufferChip, base, [&](int16_t i) {
        const int n = i + d;
        if (!IsChipType(BufferChip[i].ChipType) || !InMap(n) || !InViewColumns(n, H, V) ||
            IsChipType(MapChip[n].ChipType)) {
            return false;
        }
        targets[n] = true;
        return true;
    });
}

void Editor::PasteWrite(int16_t num, const CellFlags& targets) {
    const int16_t base = BufferBase;
    const auto d = static_cast<int16_t>(num - base);
    ChipStat& root = MapChip[num];
    root.SetChip(BufferChip[base]);
    // The root keeps its old parent; that parent's slot for the copied root now
    // names the pasted one, in the same direction.
    const int16_t oldParent = root.Mother;
    if (InMap(oldParent) && !targets[oldParent]) {
        ChipStat& parent = MapChip[oldParent];
        for (int slot = 0; slot <= parent.ChildNum; ++slot) {
            if (parent.GetChildVal(slot) == base) {
                parent.SetChild(slot, num, parent.GetChildVec(slot));
            }
        }
    }
    CellFlags written{};
    written[num] = true;
    ShiftChildren(num, d, written);
}

void Editor::ShiftChildren(int16_t num, int16_t d, CellFlags& written) {
    ChipStat& rec = MapChip[num];
    for (int slot = 0; slot <= rec.ChildNum; ++slot) {
        const int16_t child = rec.GetChildVal(slot);
        if (child == -1) {
            continue;
        }
        const int n = child + d;
        // The checks made before writing let every child through; a slot that
        // would name a cell left unwritten is emptied rather than kept dangling.
        if (!InMap(child) || !InMap(n) || !InViewColumns(n, H, V) || written[n]) {
            rec.SetChild(slot, -1, -1);
            continue;
        }
        rec.SetChild(slot, static_cast<int16_t>(n), rec.GetChildVec(slot));
        PutBufferSub(static_cast<int16_t>(n), d, written);
    }
}

void Editor::PutBufferSub(int16_t num, int16_t d, CellFlags& written) {
    written[num] = true;
    ChipStat& rec = MapChip[num];
    rec.SetChip(BufferChip[num - d]);
    if (rec.Mother != -1) {
        rec.Mother = static_cast<int16_t>(rec.Mother + d);
    }
    // No search of the parent's slots for this chip's old cell: the caller has
    // already shifted the slot that lists it, and such a search could only find a
    // sibling whose new cell is this chip's old one.
    ShiftChildren(num, d, written);
}

} // namespace qve
