// SPDX-License-Identifier: GPL-3.0-or-later
#include "Editor.h"

#include "model/LinkWalk.h"

#include <utility>

namespace qve {

// Holds the chip map being edited, its current cell, a one-step undo copy and a buffer map, and
// runs every change inside an Edit scope. An outermost Edit clears the touched-cell list and the
// snapshot state. Each change then reaches records through Write, which takes the undo snapshot
// when the edit kind asks for it before the first write, and records the cell as touched. Nested
// edits share that state through depth_. When the outermost one ends, the change listener runs,
// except after a plain selection; the hooks redraw the map and the info.
Editor::Editor() {
    // Every record starts empty, so an editor that has not run Form_Load yet
    // still holds a map that every walk can read.
    InitMap(MapChip_);
    touched_.reserve(kMapCells);
}

Editor::~Editor() = default;

void Editor::SetHooks(EditorHooks hooks) {
    hooks_ = std::move(hooks);
}

void Editor::SetChangeListener(std::function<void()> listener) {
    changed_ = std::move(listener);
}

// Only the outermost Edit resets the per-edit state. A nested one, such as the SetMarker inside
// MoveCurrent, keeps its outer edit's snapshot and touched cells, and only swaps kind_, which is
// restored from outer_ at its end.
Editor::Edit::Edit(Editor& editor, EditKind kind) : editor_(editor), outer_(editor.kind_) {
    Editor& ed = editor_;
    if (ed.depth_++ == 0) {
        ed.snapshotTaken_ = false;
        ed.beforeKept_ = false;
        ed.note_ = EditNote{};
        // Clearing only the flags of listed cells keeps the reset in step with what the last edit
        // touched, not with kMapCells.
        for (const int16_t m : ed.touched_) {
            ed.touchedFlags_[m] = false;
        }
        ed.touched_.clear();
    }
    ed.kind_ = kind;
    if (SnapshotRule(kind) == SnapshotWhen::AtStart) {
        ed.TakeSnapshot();
    }
}

Editor::Edit::~Edit() {
    Editor& ed = editor_;
    // For AtEnd kinds the snapshot is the map as the edit leaves it, not as it found it.
    if (SnapshotRule(ed.kind_) == SnapshotWhen::AtEnd) {
        // Without an array yet, the snapshot already is the start model, which
        // is what an edit of these kinds leaves.
        if (ed.UndoChip_) {
            ed.SetUndo();
        } else {
            ed.UndoCurChip_ = ed.CurChip_;
        }
        ed.snapshotTaken_ = true;
    }
    const bool selected = ed.kind_ == EditKind::Select;
    ed.kind_ = outer_;
    // Only the edit that brings depth_ back to zero calls the listener, and not when it is a
    // Select, which only moves the current cell.
    if (--ed.depth_ == 0 && ed.changed_ && !selected) {
        ed.changed_();
    }
}

ChipStat& Editor::Edit::Current() const {
    return editor_.Write(editor_.CurChip_);
}

void Editor::TakeSnapshot() {
    // beforeKept_ stays true only when the snapshot is taken before this edit has touched any
    // cell, so that it still shows the map from before the edit.
    if (!snapshotTaken_) {
        SetUndo();
        snapshotTaken_ = true;
        beforeKept_ = touched_.empty();
    }
}

ChipStat& Editor::Write(int16_t m) {
    if (SnapshotRule(kind_) == SnapshotWhen::BeforeFirstWrite) {
        TakeSnapshot();
    }
    Touch(m);
    return MapChip_[m];
}

void Editor::Touch(int16_t m) {
    // Cells off the map are ignored, and the flag lists each cell once, so TouchAll after some
    // writes adds only the remaining cells.
    if (InMap(m) && !touchedFlags_[m]) {
        touchedFlags_[m] = true;
        touched_.push_back(m);
    }
}

void Editor::TouchAll() {
    for (int16_t m = 0; m < kMapCells; ++m) {
        Touch(m);
    }
}

const ChipMap& Editor::UndoMap() const {
    return UndoArray();
}

ChipMap& Editor::UndoArray() const {
    if (!UndoChip_) {
        auto undo = std::make_unique<ChipMap>();
        InitMap(*undo);
        // With undoIsStart_ set, a lazily made undo array is the start model: an empty map with
        // the core at kCoreCell and its markers set, as PlaceStartModel leaves the map.
        if (undoIsStart_) {
            (*undo)[kCoreCell].ChipType = kTypeCore;
            SetMarkers(*undo, kCoreCell, kMarkersSet);
        }
        UndoChip_ = std::move(undo);
    }
    return *UndoChip_;
}

const ChipMap& Editor::Buffer() const {
    if (BufferChip_) {
        return *BufferChip_;
    }
    // Built once and shared, so reading an unused buffer allocates no map.
    static const ChipMap empty = [] {
        ChipMap map;
        InitMap(map);
        return map;
    }();
    return empty;
}

ChipMap& Editor::BufferArray() {
    if (!BufferChip_) {
        BufferChip_ = std::make_unique<ChipMap>();
        InitMap(*BufferChip_);
    }
    return *BufferChip_;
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

void Editor::PlaceStartModel() {
    // From here on, an undo array that UndoArray has to make starts out as this start model.
    undoIsStart_ = true;
    InitMap(MapChip_);
    TouchAll();
    CurChip_ = kCoreCell;
    MapChip_[kCoreCell].ChipType = kTypeCore;
    SetMarker(CurChip_, kMarkersSet);
}

void Editor::Form_Load() {
    const Edit edit(*this, EditKind::Start);
    if (BufferChip_) {
        InitMap(*BufferChip_);
    }
    LinkFrom_ = -1;
    PlaceStartModel();
    BufferBase_ = -1;
    edit.Did(EditDid::NewModel);
}

void Editor::NewModel() {
    const Edit edit(*this, EditKind::NewModel);
    PlaceStartModel();
    ResetTool();
    edit.Did(EditDid::NewModel);
}

void Editor::SetMarker(int16_t cell, int16_t value) {
    const Edit edit(*this, StepKind());
    // The neighbours are written before SetMarkers runs, so the snapshot and the touched list hold
    // them; neighbours off the map are skipped.
    for (int16_t d = kDirEast; d <= kDirNorth; ++d) {
        const int16_t n = Neighbour(cell, d);
        if (InMap(n)) {
            Write(n);
        }
    }
    SetMarkers(MapChip_, cell, value);
    ViewMap();
    ViewInfo();
}

void Editor::Command1_Click(int16_t Index) {
    SelTool_ = Index;
    LinkFrom_ = -1;
    if (hooks_.ToolChanged) {
        hooks_.ToolChanged(Index);
    }
}

void Editor::SetUndo() {
    if (!UndoChip_) {
        UndoChip_ = std::make_unique<ChipMap>();
    }
    CopyMap(MapChip_, *UndoChip_);
    UndoCurChip_ = CurChip_;
    // Taken in the middle of an edit, after its first write, the snapshot no
    // longer shows what stood before the edit.
    beforeKept_ = beforeKept_ && touched_.empty();
}

void Editor::undo_Click() {
    const Edit edit(*this, EditKind::Undo);
    // Exchanging the records moves their link lists instead of copying them; no
    // record is referenced from elsewhere, so the result is the same as a copy.
    MapChip_.swap(UndoArray());
    beforeKept_ = touched_.empty();
    TouchAll();
    // The current cells swap as well, so two undos in a row end on the cell they started from.
    std::swap(CurChip_, UndoCurChip_);
    ViewMap();
    ViewInfo();
    edit.Did(EditDid::Undone);
}

void Editor::H_Change(int16_t value) {
    H_ = value;
    ViewMap();
}

void Editor::V_Change(int16_t value) {
    V_ = value;
    ViewMap();
}

void Editor::DelChip(int16_t num) {
    if (!InMap(num)) {
        return;
    }
    const Edit edit(*this, StepKind());
    // Each cell the walk from num reaches is written before Del, so all of them are in the
    // snapshot and the touched list.
    WalkLinks(MapChip_, num, [this](const LinkStep& step) {
        Write(step.cell);
        return true;
    });
    MapChip_[num].Del(num, MapChip_, [this] { ViewMap(); });
}

int Editor::SubtreeSize(int16_t m) const {
    int n = 0;
    WalkLinks(MapChip_, m, [&n](const LinkStep&) {
        ++n;
        return true;
    });
    return n;
}

void Editor::ReplaceMap(ChipMap& map, int16_t current, std::string origin) {
    const Edit edit(*this, EditKind::Load);
    // Through the swap, the caller's map receives the old map.
    MapChip_.swap(map);
    TouchAll();
    MoveCurrent(InMap(current) ? current : kCoreCell);
    note_.origin = std::move(origin);
    edit.Did(EditDid::Loaded);
}

void Editor::RestoreState(ChipMap& map, int16_t current) {
    const Edit edit(*this, EditKind::Restore);
    Write(CurChip_); // the snapshot is taken before the map changes hands
    MapChip_.swap(map);
    TouchAll();
    MoveCurrent(InMap(current) ? current : kCoreCell);
    edit.Did(EditDid::Restored);
}

void Editor::SelectChip(int16_t m) {
    // A cell that HoldsChip rejects leaves the current cell and the markers as they are.
    if (HoldsChip(m)) {
        const Edit edit(*this, EditKind::Select);
        MoveCurrent(m);
    }
}

void Editor::MoveCurrent(int16_t m) {
    SetMarker(CurChip_, kMarkersClear);
    CurChip_ = m;
    SetMarker(CurChip_, kMarkersSet);
}

void Editor::Unlink(int16_t m, int16_t p, int16_t spare) {
    if (!InMap(p)) {
        return;
    }
    const ChipStat& parent = MapChip_[p];
    // Slots run from 0 to ChildNum inclusive. The slot numbered spare keeps its link to m, so a
    // parent linked to m twice keeps one link.
    for (int slot = 0; slot <= parent.ChildNum; ++slot) {
        if (slot != spare && parent.GetChildVal(slot) == m) {
            Write(p).SetChild(slot, -1, -1);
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
        const ChipStat& rec = MapChip_[p];
        for (int slot = 0; slot <= rec.ChildNum; ++slot) {
            const int16_t child = rec.GetChildVal(slot);
            // Every link into a flagged cell is cleared except the one link from keepParent to
            // keepChild; UnlinkEverywhere passes -1 for both, so it keeps none.
            if (InMap(child) && cells[child] && !(p == keepParent && child == keepChild)) {
                Write(p).SetChild(slot, -1, -1);
            }
        }
    }
}

bool Editor::InSubtree(int16_t root, int16_t m) const {
    // The callback refuses only a step that has a parent and whose cell is m. For example,
    // InSubtree(5, 5) is false unless some link leads back to 5, because the root step has parent
    // -1.
    return InMap(root) && !WalkLinks(MapChip_, root, [m](const LinkStep& s) {
               return s.parent == -1 || s.cell != m;
           });
}

} // namespace qve
