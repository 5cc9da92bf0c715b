// SPDX-License-Identifier: GPL-3.0-or-later
// The copy buffer: copying a subtree into it and writing it back onto the map.
#include "Editor.h"

#include "model/LinkWalk.h"

namespace qve {

void Editor::FillBuffer(int16_t k) {
    InitMap(BufferArray());
    SetBuffer(k);
    BufferBase_ = k;
}

void Editor::SetBuffer(int16_t num) {
    if (!HoldsChip(num)) {
        return;
    }
    // Only chips travel with a copy: a slot naming a cut chip's emptied cell, or
    // a chip already copied, is emptied in the buffer, so the buffer always holds
    // a tree.
    struct Copying {
        Editor& ed;
        bool Follows(int16_t child) const { return ed.HoldsChip(child); }
        void Enter(const LinkStep& step) {
            (*ed.BufferChip_)[step.cell].SetChip(ed.MapChip_[step.cell]);
        }
        void Skip(int16_t parent, int16_t slot) {
            (*ed.BufferChip_)[parent].SetChild(slot, -1, -1);
        }
    };
    BufferArray();
    WalkLinks(MapChip_, num, Copying{*this});
}

ClickRefusal Editor::PasteRefusal(int16_t num) const {
    CellFlags targets{};
    return PasteTargets(num, targets);
}

int16_t Editor::PasteCovered(int16_t num) const {
    CellFlags targets{};
    int16_t covered = -1;
    PasteTargets(num, targets, &covered);
    return covered;
}

bool Editor::PutBuffer(int16_t num) {
    const Edit edit(*this, StepKind());
    CellFlags targets{};
    if (const ClickRefusal why = PasteTargets(num, targets); why != ClickRefusal::None) {
        refusal_ = why;
        return false;
    }
    // The old parent's slot for the copied root is handed to the pasted root
    // only when that cell holds no chip any more (a Cut): a copied subtree that
    // still stands stays its parent's child, and the pasted root then hangs on
    // nothing until a marker paste or Link attaches it.
    const int16_t oldParent =
        HoldsChip(BufferBase_) ? int16_t{-1} : (*BufferChip_)[BufferBase_].Mother;
    // Slots naming a covered cell would list a pasted chip besides its own
    // parent; only the old parent's slot for the copied root stays, to be
    // repointed at the pasted one.
    UnlinkCells(targets, oldParent, BufferBase_);
    PasteWrite(num, oldParent);
    int count = 0;
    for (const bool covered : targets) {
        count += covered ? 1 : 0;
    }
    note_.did = EditDid::Pasted;
    note_.count = count;
    return true;
}

ClickRefusal Editor::PasteTargets(int16_t num, CellFlags& targets, int16_t* covered) const {
    // A paste writes all of the subtree or nothing: each record must land inside
    // the map, in a column the view shows, on a cell that holds no chip.
    targets.fill(false);
    const int16_t base = BufferBase_;
    if (!InMap(base) || !InMap(num) || !BufferChip_) {
        return ClickRefusal::PasteOutside;
    }
    const int d = num - base;
    ClickRefusal why = ClickRefusal::None;
    const ChipMap& buffer = *BufferChip_;
    WalkLinks(buffer, base, [&](const LinkStep& step) {
        const int n = step.cell + d;
        if (!IsChipType(buffer[step.cell].ChipType) || !InMap(n) || !InViewColumns(n, H_, V_)) {
            why = ClickRefusal::PasteOutside;
        } else if (IsChipType(MapChip_[n].ChipType)) {
            why = ClickRefusal::PasteCovers;
            if (covered != nullptr) {
                *covered = static_cast<int16_t>(n);
            }
        } else {
            targets[n] = true;
        }
        return why == ClickRefusal::None;
    });
    return why;
}

void Editor::PasteWrite(int16_t num, int16_t oldParent) {
    // The same walk as PasteTargets, which has let every record through: each
    // buffer record i lands on i + d, its used slots shifted with it, and below
    // the root its parent is the pasted record that lists it.
    struct Writing {
        Editor& ed;
        int16_t d;
        int16_t oldParent;
        void Enter(const LinkStep& step) {
            const auto n = static_cast<int16_t>(step.cell + d);
            ChipStat& rec = ed.Write(n);
            rec.SetChip((*ed.BufferChip_)[step.cell]);
            if (step.parent == -1) {
                // A root that no slot names claims no parent.
                rec.Mother = RepairOldParent(step.cell, n) ? oldParent : int16_t{-1};
            } else {
                // A descendant's parent is the cell whose slot was just shifted
                // to it, whatever its record said (a hand-edited file may name
                // another cell, which the shift could carry off the map).
                rec.Mother = static_cast<int16_t>(step.parent + d);
            }
            for (int slot = 0; slot <= rec.ChildNum; ++slot) {
                const int16_t child = rec.GetChildVal(slot);
                if (child != -1) {
                    rec.SetChild(slot, static_cast<int16_t>(child + d), rec.GetChildVec(slot));
                }
            }
        }
        // A slot that would name a cell left unwritten is emptied rather than
        // kept dangling.
        void Skip(int16_t parent, int16_t slot) {
            ed.Write(static_cast<int16_t>(parent + d)).SetChild(slot, -1, -1);
        }
        // The root keeps its old parent when that parent's slot for the copied
        // root now names the pasted one, in the same direction. The descendants' slots
        // are shifted with their parents, so no search for them is needed: it
        // could only find a sibling whose new cell is this chip's old one.
        // An old parent on a cell the paste covers needs no exception. The root
        // is written first, so a pasted record that lands there later replaces
        // whatever this changes; and when the root lands there itself, the slots
        // searched are its own, which never name base (the buffer empties a slot
        // that leads back to a cell already copied).
        bool RepairOldParent(int16_t base, int16_t num) {
            if (!InMap(oldParent)) {
                return false;
            }
            const ChipStat& parent = ed.MapChip_[oldParent];
            bool repointed = false;
            for (int slot = 0; slot <= parent.ChildNum; ++slot) {
                if (parent.GetChildVal(slot) == base) {
                    ed.Write(oldParent).SetChild(slot, num, parent.GetChildVec(slot));
                    repointed = true;
                }
            }
            return repointed;
        }
    };
    WalkLinks(*BufferChip_, BufferBase_,
              Writing{*this, static_cast<int16_t>(num - BufferBase_), oldParent});
}

} // namespace qve
