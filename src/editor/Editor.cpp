// SPDX-License-Identifier: GPL-3.0-or-later
#include "Editor.h"

#include "model/LinkWalk.h"

#include <utility>

namespace qve {

Editor::Editor() {
    // Every record starts empty, so an editor that has not run Form_Load yet
    // still holds a map that every walk can read.
    InitMap(MapChip);
    InitMap(BufferChip);
    InitMap(UndoChip);
}

void Editor::SetHooks(EditorHooks hooks) {
    hooks_ = std::move(hooks);
}

void Editor::SetChangeListener(std::function<void()> listener) {
    changed_ = std::move(listener);
}

void Editor::Changed() const {
    if (changed_) {
        changed_();
    }
}

void Editor::ViewMap() const {
    if (hooks_.ViewMap) {
        hooks_.ViewMap();
    }
}

void Editor::ViewInfo() const {
    if (hooks_.ViewInfo) {
        hooks_.ViewInfo();
    }
}

void Editor::Form_Load() {
    InitMap(MapChip);
    InitMap(BufferChip);
    CurChip = kCoreCell;
    LinkFrom = -1;
    MapChip[kCoreCell].ChipType = kTypeCore;
    SetMarker(CurChip, kMarkersSet);
    BufferBase = -1;
    SetUndo();
}

void Editor::NewModel() {
    InitMap(MapChip);
    CurChip = kCoreCell;
    MapChip[kCoreCell].ChipType = kTypeCore;
    SetMarker(CurChip, kMarkersSet);
    ResetTool();
    SetUndo();
    Changed();
}

void Editor::SetMarker(int16_t cell, int16_t value) {
    SetMarkers(MapChip, cell, value);
    ViewMap();
    ViewInfo();
}

void Editor::Command1_Click(int16_t Index) {
    SelTool = Index;
    LinkFrom = -1;
    if (hooks_.ToolChanged) {
        hooks_.ToolChanged(Index);
    }
}

void Editor::SetUndo() {
    CopyMap(MapChip, UndoChip);
    UndoCurChip = CurChip;
}

void Editor::undo_Click() {
    // Exchanging the records moves their link lists instead of copying them; no
    // record is referenced from elsewhere, so the result is the same as a copy.
    MapChip.swap(UndoChip);
    std::swap(CurChip, UndoCurChip);
    ViewMap();
    ViewInfo();
    Changed();
}

void Editor::H_Change(int16_t value) {
    H = value;
    ViewMap();
}

void Editor::V_Change(int16_t value) {
    V = value;
    ViewMap();
}

void Editor::DelChip(int16_t num) {
    if (!InMap(num)) {
        return;
    }
    MapChip[num].Del(num, MapChip, [this] { ViewMap(); });
}

void Editor::ReplaceMap(ChipMap& map, int16_t current) {
    MapChip.swap(map);
    MoveCurrent(InMap(current) ? current : kCoreCell);
    Changed();
}

void Editor::SelectChip(int16_t m) {
    if (HoldsChip(m)) {
        MoveCurrent(m);
    }
}

void Editor::MoveCurrent(int16_t m) {
    SetMarker(CurChip, kMarkersClear);
    CurChip = m;
    SetMarker(CurChip, kMarkersSet);
}

void Editor::Unlink(int16_t m, int16_t p, int16_t spare) {
    if (!InMap(p)) {
        return;
    }
    ChipStat& parent = MapChip[p];
    for (int slot = 0; slot <= parent.ChildNum; ++slot) {
        if (slot != spare && parent.GetChildVal(slot) == m) {
            parent.SetChild(slot, -1, -1);
        }
    }
}

void Editor::UnlinkEverywhere(int16_t m) {
    if (!InMap(m)) {
        return;
    }
    CellFlags cell{};
    cell[m] = true;
    UnlinkCells(cell, -1, -1);
}

void Editor::UnlinkCells(const CellFlags& cells, int16_t keepParent, int16_t keepChild) {
    for (int16_t p = 0; p < kMapCells; ++p) {
        ChipStat& rec = MapChip[p];
        for (int slot = 0; slot <= rec.ChildNum; ++slot) {
            const int16_t child = rec.GetChildVal(slot);
            if (InMap(child) && cells[child] && !(p == keepParent && child == keepChild)) {
                rec.SetChild(slot, -1, -1);
            }
        }
    }
}

bool Editor::InSubtree(int16_t root, int16_t m) const {
    return InMap(root) && !WalkLinks(MapChip, root, [m](const LinkStep& s) {
               return s.parent == -1 || s.cell != m;
           });
}

} // namespace qve
