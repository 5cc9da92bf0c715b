// SPDX-License-Identifier: GPL-3.0-or-later
// The cell-click tools: what a click on a view cell does for each selected tool
// and each kind of cell.
#include "Editor.h"

namespace qve {

namespace {
bool IsCommandTool(int16_t tool) {
    return tool >= kToolDelete && tool <= kToolPaste;
}
} // namespace

void Editor::Chip_Click(int16_t Index) {
    // Every click, whatever it then does, first replaces the undo snapshot
    // (SnapshotRule), and ends as one change.
    const Edit edit(*this, EditKind::Click);
    ClickCell(Index);
}

void Editor::ClickCell(int16_t Index) {
    refusal_ = ClickRefusal::None;
    if (Index < 0 || Index >= kViewCells) {
        return;
    }
    const int16_t k = ChipToMap(Index);
    if (!InMap(k)) {
        return; // scroll values outside 1..21
    }
    const int16_t tool = SelTool_;
    if (!IsChipKindOrCore(tool) && !IsCommandTool(tool)) {
        return; // a number no palette button carries
    }
    // The cell is classed once, before the tool changes it: a marker or an empty
    // cell that has just been given a chip must not then be taken for a click on
    // that chip. A code of none of the three classes (negative: no edit makes one
    // and the project reader refuses it) goes straight to the closing step.
    const int16_t type = MapChip_[k].ChipType;
    bool closes = true;
    if (IsChipType(type)) {
        closes = ClickChip(k);
    } else if (IsMarkerType(type)) {
        closes = ClickMarker(k);
    } else if (type == kTypeEmpty) {
        closes = ClickEmpty(k);
    }
    // The closing step, after a selection and after a chip added or placed: the
    // pick is forgotten and the panel and the view show the new current chip.
    if (closes) {
        LinkFrom_ = -1;
        ViewInfo();
        ViewMap();
    }
}

bool Editor::ClickChip(int16_t k) {
    const int16_t tool = SelTool_;
    // A core is protected from the destructive tools and from picking wherever
    // the view shows it: a model without its core cannot be exported. It is
    // known by its type, so a second core in an older project file is
    // protected too.
    if (MapChip_[k].ChipType == kTypeCore && tool >= kToolDelete && tool <= kToolCut) {
        return false;
    }
    switch (tool) {
    case kToolDelete:
        DeleteAt(k);
        return false;
    case kToolLink:
        Pick(k);
        return false;
    case kToolCopy:
    case kToolCut:
        CopyAt(k, tool == kToolCut);
        return false;
    default: // a chip kind or Paste selects the chip
        MoveCurrent(k);
        return true;
    }
}

bool Editor::ClickMarker(int16_t k) {
    // Links hang only from a chip: around a current cell that holds none (the
    // core cut or deleted after scrolling, or an undo that emptied it) a marker
    // acts as an empty cell.
    const bool onChip = HoldsChip(CurChip_);
    // A current chip that can take no further link (its highest slot index is
    // already the largest a file can hold) makes the click do nothing, so that
    // the editor never writes a file it would refuse to open.
    if (onChip && !Current().CanAddChild()) {
        return false;
    }
    switch (SelTool_) {
    case kToolDelete:
    case kToolCopy:
    case kToolCut:
        return false;
    case kToolLink:
        if (LinkFrom_ != -1 && onChip) {
            ApplyLink(k);
        }
        return false;
    case kToolPaste:
        if (BufferBase_ == -1) {
            return false;
        }
        if (onChip) {
            PasteOnMarker(k);
        } else {
            PasteOnEmpty(k);
        }
        return false;
    default:
        if (onChip) {
            AddChip(k);
        } else {
            PlaceChip(k);
        }
        return true;
    }
}

bool Editor::ClickEmpty(int16_t k) {
    switch (SelTool_) {
    case kToolDelete:
    case kToolLink:
    case kToolCopy:
    case kToolCut:
        return false;
    case kToolPaste:
        if (BufferBase_ != -1) {
            PasteOnEmpty(k);
        }
        return false;
    default:
        PlaceChip(k);
        return true;
    }
}

void Editor::DeleteAt(int16_t k) {
    note_.count = SubtreeSize(k);
    note_.did = EditDid::Deleted;
    UnlinkEverywhere(k);
    DelChip(k);
    MoveCurrent(kCoreCell);
    ResetTool();
}

void Editor::CopyAt(int16_t k, bool cut) {
    FillBuffer(k);
    if (cut) {
        note_.count = SubtreeSize(k);
        note_.did = EditDid::Cut;
        // The parent's slot keeps naming the emptied cell, so that pasting the
        // subtree back repoints it and the subtree stays that parent's child.
        DelChip(k);
        MoveCurrent(kCoreCell);
    }
    // A plain copy changes nothing on the map, yet it ends as a completed edit
    // does: the panel shows the current chip again, dropping what was typed.
    ViewInfo();
    ResetTool();
    ViewMap();
}

void Editor::ApplyLink(int16_t k) {
    const int16_t s = LinkFrom_;
    // A picked cell that no longer holds a chip, or a link that would make a chip
    // its own descendant, is refused; the chip stays picked for another try.
    if (!HoldsChip(s)) {
        refusal_ = ClickRefusal::LinkPickedGone;
        return;
    }
    if (s == CurChip_ || InSubtree(s, CurChip_)) {
        refusal_ = ClickRefusal::LinkOwnSubtree;
        return;
    }
    const auto dir = static_cast<int16_t>(MapChip_[k].ChipType - kTypeMarkerEast);
    const int16_t oldParent = MapChip_[s].Mother;
    if (oldParent != -1) {
        Unlink(s, oldParent);
    }
    Write(CurChip_).AddChild(s, dir);
    Write(s).Mother = CurChip_;
    NoteChip(EditDid::Linked, s);
    MoveCurrent(s);
    LinkFrom_ = -1;
    ResetTool();
}

void Editor::AddChip(int16_t k) {
    // A slot still naming this cell is the placeholder of a cut chip; the new chip
    // belongs to the current chip alone.
    UnlinkEverywhere(k);
    const auto dir = static_cast<int16_t>(MapChip_[k].ChipType - kTypeMarkerEast);
    Write(CurChip_).AddChild(k, dir);
    Write(k).Mother = CurChip_;
    SetMarker(CurChip_, kMarkersClear);
    CurChip_ = k;
    Write(k).ChipType = SelTool_;
    SetMarker(k, kMarkersSet);
    NoteChip(EditDid::Added, k);
}

void Editor::PlaceChip(int16_t k) {
    UnlinkEverywhere(k); // an unattached chip is listed by nobody
    SetMarker(CurChip_, kMarkersClear);
    CurChip_ = k;
    Write(k).ChipType = SelTool_;
    SetMarker(k, kMarkersSet);
    NoteChip(EditDid::Placed, k);
}

void Editor::PasteOnMarker(int16_t k) {
    // The side is read before the paste overwrites the marker.
    const auto dir = static_cast<int16_t>(MapChip_[k].ChipType - kTypeMarkerEast);
    if (!PutBuffer(k)) {
        return;
    }
    Write(CurChip_).AddChild(k, dir);
    const int16_t added = Current().ChildNum;
    // The pasted root leaves its old parent's list. When that parent is the
    // current chip, the slot just added for the marker is the one it keeps.
    const int16_t oldParent = MapChip_[k].Mother;
    if (oldParent != -1) {
        Unlink(k, oldParent, oldParent == CurChip_ ? added : int16_t{-1});
    }
    Write(k).Mother = CurChip_;
    MoveCurrent(k);
    ResetTool();
}

void Editor::PasteOnEmpty(int16_t k) {
    if (!PutBuffer(k)) {
        return;
    }
    MoveCurrent(k);
    ResetTool();
}

} // namespace qve
