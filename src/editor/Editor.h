// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole editing state of one editor window and the operations on it: start-up,
// attach markers, cell clicks, copy buffer and undo. Plain C++; the window owns
// one Editor, and the Editor reaches the screen only through its hooks. The
// window and the commands read the state through its accessors and change it
// through the named operations, each of them an edit (Editor::Edit).
#include "model/ChipStat.h"
#include "model/Codes.h"
#include "model/MapGeometry.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qve {

// Why a click on a view cell did nothing although the user asked for an edit;
// the window says it in a message.
enum class ClickRefusal {
    None,
    PasteOutside,   // a pasted chip would leave the map or the view's columns
    PasteCovers,    // a pasted chip would cover another chip
    LinkOwnSubtree, // the picked chip would hang on itself or below itself
    LinkPickedGone, // the picked cell holds no chip any more
};

// Installed by the window (and by tests, which count calls).
struct EditorHooks {
    std::function<void()> ViewMap;  // redraw all 121 view cells
    std::function<void()> ViewInfo; // refill the chip info panel from CurChip
    // The selected tool changed (Command1_Click): the window updates its display.
    std::function<void(int16_t tool)> ToolChanged;
};

// Every change to the model is one edit of one of these kinds; the kind alone
// decides when the edit takes the undo snapshot (SnapshotRule).
enum class EditKind {
    Start,    // Form_Load
    Click,    // a click on a view cell
    Panel,    // a press of one of the panel's four buttons
    Undo,     // Edit > "元に戻す"
    NewModel, // File > "新規"
    Load,     // a map read from a file or brought back from a recovery copy
    Restore,  // a whole earlier state brought back from the history
    Command,  // a command that groups other edits (a file command)
    Step,     // one of the editor's steps (SetMarker, DelChip, PutBuffer) run on its own
    Select,   // a chip made current from outside the view (SelectChip): no change
};

// When an edit of a kind replaces the undo snapshot.
enum class SnapshotWhen {
    AtStart,          // before anything else, even when the edit then writes nothing
    BeforeFirstWrite, // just before its first write; an edit that writes nothing keeps it
    AtEnd,            // of the model it leaves: Undo then has nothing to take back
    Never,            // the snapshot stays as it was (Undo exchanges it)
};

// The undo snapshot rules, in one place. Inside a larger edit a kind's rule
// still holds, but the snapshot is taken at most once before the first write
// of the whole edit, so that Undo takes back all of it.
constexpr SnapshotWhen SnapshotRule(EditKind kind) {
    switch (kind) {
    case EditKind::Click: // every click, also one that then changes nothing
        return SnapshotWhen::AtStart;
    case EditKind::Panel:   // a press that stores nothing new keeps the last click's
    case EditKind::Restore: // Undo then exchanges it with what stood before
    case EditKind::Step:
        return SnapshotWhen::BeforeFirstWrite;
    case EditKind::Start:
    case EditKind::NewModel:
        return SnapshotWhen::AtEnd;
    case EditKind::Undo:
    case EditKind::Select:
    case EditKind::Load: // opening keeps the snapshot of the last click
    case EditKind::Command:
        return SnapshotWhen::Never;
    }
    return SnapshotWhen::Never;
}

// What an edit did to the model, as the history names it.
enum class EditDid {
    Nothing,
    Added,      // a chip hung on the current chip: type, cell
    Placed,     // an unattached chip placed: type, cell
    Deleted,    // count chips deleted
    Cut,        // count chips cut
    Pasted,     // count chips pasted
    Linked,     // the chip on cell hung on the current chip
    ChipValues, // the chip info frame's "設定": count says which (kAnglesChanged, kPowersChanged)
    KeySteps,   // the key table's "設定"
    Colour,     // "色設定"
    DefaultColour, // "デフォルト色"
    Undone,        // Edit > "元に戻す"
    Restored,      // an earlier state brought back
    NewModel,      // File > "新規", or the start model
    Loaded,        // a model read from origin, or brought back from a recovery copy
};

inline constexpr int kAnglesChanged = 1;
inline constexpr int kPowersChanged = 2;

struct EditNote {
    EditDid did = EditDid::Nothing;
    int16_t type = 0;
    int16_t cell = -1;
    int count = 0;
    std::string origin; // Loaded: the file's name as given; empty for a recovery copy
};

class Editor {
  public:
    // Three maps of 961 records, about 500 KB: create it on the heap
    // (std::make_unique<Editor>()). The copy buffer and the undo snapshot are
    // made on their first use.
    Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    ~Editor();

    void SetHooks(EditorHooks hooks);
    const EditorHooks& Hooks() const { return hooks_; }
    // Who hears that an edit has ended, once for each outermost edit, whatever
    // it did: the document the editor belongs to. Apart from the drawing hooks,
    // which tests replace.
    void SetChangeListener(std::function<void()> listener);

    // An edit of the model. Every operation below that changes the map opens
    // one itself; a caller opens one around several operations (or around
    // writes to the current chip) to make them one change. The undo snapshot
    // follows SnapshotRule, and the listener hears once, when the outermost
    // edit ends, however it ends.
    class Edit {
      public:
        Edit(Editor& editor, EditKind kind);
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        ~Edit();

        // The current chip's record, to be written: the panel's buttons store
        // through it.
        ChipStat& Current() const;
        // What the edit did, for the history.
        void Did(EditDid did, int count = 0) const {
            editor_.note_.did = did;
            editor_.note_.count = count;
        }

      private:
        Editor& editor_;
        EditKind outer_;
    };

    // The map as it stands: drawn, saved, compared with the saved model.
    const ChipMap& Map() const { return MapChip_; }
    // The current chip's record, which the chip info panel shows.
    const ChipStat& Current() const { return MapChip_[CurChip_]; }
    // The undo snapshot and the chip current when it was taken.
    const ChipMap& UndoMap() const;
    int16_t UndoCurChip() const { return UndoCurChip_; }
    // The copy buffer and its root (-1: empty).
    const ChipMap& Buffer() const;
    int16_t BufferBase() const { return BufferBase_; }
    int16_t CurChip() const { return CurChip_; }
    int16_t SelTool() const { return SelTool_; }
    // The chip picked to be linked; -1: none.
    int16_t LinkFrom() const { return LinkFrom_; }
    // Scroll bar values 1..21; the index conversions read them each time they run.
    int16_t H() const { return H_; }
    int16_t V() const { return V_; }

    // The last outermost edit: what it did, and the cells it wrote (Undo: all).
    const EditNote& LastEdit() const { return note_; }
    const std::vector<int16_t>& Touched() const { return touched_; }
    // True when the undo snapshot holds the map as it stood before the last
    // edit (it took the snapshot before writing, or it was an Undo), so that
    // the touched records can be compared with it.
    bool BeforeKept() const { return beforeKept_; }

    int16_t ChipSum = 0;
    double FileVersion = kFileVersion;

    // Start-up: the three arrays, the core in cell 480 with its markers, the
    // snapshot, and the first drawing of view and panel.
    void Form_Load();
    // File > "新規": the map as at start (the core alone in cell 480 with its
    // markers, the core current), the Chip tool, the snapshot taken, and the
    // view and panel drawn. The copy buffer and the scroll values stay.
    void NewModel();
    // A click on view cell Index (0..120).
    void Chip_Click(int16_t Index);
    // Why the last click was refused; None after a click that did what it
    // could, or did nothing because nothing was asked of it.
    ClickRefusal LastRefusal() const { return refusal_; }
    // A palette button: SelTool := Index, LinkFrom := -1, then ToolChanged.
    void Command1_Click(int16_t Index);
    void undo_Click();
    // A scroll bar moved to value (1..21): the view shows another part of the map.
    void H_Change(int16_t value);
    void V_Change(int16_t value);

    // The editor's steps, which the clicks run inside their own edit. Run on
    // their own, each is one edit (EditKind::Step).
    // kMarkersClear or kMarkersSet on the in-map neighbours of cell that hold no
    // chip; then ViewMap and ViewInfo.
    void SetMarker(int16_t cell, int16_t value);
    // Runs Del on MapChip[num] with the view's redraw hook.
    void DelChip(int16_t num);
    // Copy buffer: all 961 records fresh, the subtree of k copied, BufferBase := k.
    void FillBuffer(int16_t k);
    // Writes the buffered subtree with its root on num, when it can be pasted
    // there; says whether it did.
    bool PutBuffer(int16_t num);
    // The Link tool's pick: chip m is to be hung on the current chip.
    void Pick(int16_t m) { LinkFrom_ = m; }

    // Why the buffered subtree cannot be pasted with its root on num; None
    // when it can.
    ClickRefusal PasteRefusal(int16_t num) const;
    // The chip the buffered subtree, its root put on num, would cover first
    // (in the order the subtree is walked); -1 when it covers none.
    int16_t PasteCovered(int16_t num) const;

    int16_t ChipToMap(int16_t val) const { return qve::ChipToMap(val, H_, V_); }
    int16_t MapToChip(int16_t val) const { return qve::MapToChip(val, H_, V_); }
    bool IsVisible(int16_t m) const { return qve::IsVisible(m, H_, V_); }

    // Makes chip m current, the markers moving with it, as a selecting click
    // does but without the undo snapshot and without saying "changed": only
    // the markers move. Nothing when m holds no chip.
    void SelectChip(int16_t m);

    // Replaces the whole map by one read from a file (origin: its name; empty
    // for a recovery copy): markers around the old current chip cleared,
    // CurChip := current (480 unless a recovery copy names the chip that was
    // current), markers set, ViewInfo, ViewMap. Takes no undo snapshot; the
    // buffer, the tool and the picked chip stay. The records are exchanged with
    // map's, not copied, so nothing here can run out of memory halfway and
    // leave a map that is half the file's.
    void ReplaceMap(ChipMap& map, int16_t current = kCoreCell, std::string origin = {});
    // Brings back a whole earlier state (the history's): one change, taking the
    // undo snapshot first, so that Undo exchanges it with what stood before.
    // The records are exchanged with map's, as ReplaceMap does.
    void RestoreState(ChipMap& map, int16_t current);

    // Redraw helpers that call the hooks when they are installed.
    void ViewMap() const;
    void ViewInfo() const;

    // Takes the undo snapshot: the map and the current chip as they stand.
    // The edits take it by their kind's rule (SnapshotRule).
    void SetUndo();

  private:
    // One flag per map cell, for the walks that must visit a cell at most once.
    using CellFlags = std::array<bool, kMapCells>;

    // The records of cell m, to be written: the undo snapshot follows the open
    // edit's rule, and the cell is noted as touched.
    ChipStat& Write(int16_t m);
    void Touch(int16_t m);
    void TouchAll();
    void TakeSnapshot();
    // The snapshot is the start model until something needs it as an array.
    ChipMap& UndoArray() const;
    ChipMap& BufferArray();
    void PlaceStartModel();
    void SetBuffer(int16_t num);
    // The kind of a step: inside an edit, that edit's own; on its own, a Step.
    EditKind StepKind() const { return depth_ == 0 ? EditKind::Step : kind_; }

    bool HoldsChip(int16_t m) const { return InMap(m) && IsChipType(MapChip_[m].ChipType); }
    void MoveCurrent(int16_t m);
    void ResetTool() { Command1_Click(0); }
    // Empties every slot of record p that names m, except slot `spare`.
    void Unlink(int16_t m, int16_t p, int16_t spare = -1);
    // Empties every slot anywhere that names m.
    void UnlinkEverywhere(int16_t m);
    // Empties, in every record, the slots naming a flagged cell; the slots of
    // record keepParent naming keepChild are spared.
    void UnlinkCells(const CellFlags& cells, int16_t keepParent, int16_t keepChild);
    // True when m is reached from root by following link slots down.
    bool InSubtree(int16_t root, int16_t m) const;
    // Counts the chips of the subtree rooted at m.
    int SubtreeSize(int16_t m) const;
    // Flags the cells the buffered subtree would cover with its root on num, and
    // says why it may not be written there (None when it may).
    // covered, when given, takes the cell of the chip that is covered.
    ClickRefusal PasteTargets(int16_t num, CellFlags& targets, int16_t* covered = nullptr) const;
    // Writes the buffered subtree with its root on num; oldParent (-1: none)
    // is the parent whose slot for the copied root moves to the pasted one.
    void PasteWrite(int16_t num, int16_t oldParent);

    // What a click does on a chip, on an attach marker and on an empty cell; each
    // says whether the closing step of the click follows.
    bool ClickChip(int16_t k);
    bool ClickMarker(int16_t k);
    bool ClickEmpty(int16_t k);

    void DeleteAt(int16_t k);
    void CopyAt(int16_t k, bool cut);
    void ApplyLink(int16_t k);
    void PasteOnMarker(int16_t k);
    void PasteOnEmpty(int16_t k);
    void AddChip(int16_t k);
    void PlaceChip(int16_t k);

    void ClickCell(int16_t Index);
    // Notes for the history what the click did to the chip on cell m.
    void NoteChip(EditDid did, int16_t m) {
        note_.did = did;
        note_.type = MapChip_[m].ChipType;
        note_.cell = m;
    }

    ChipMap MapChip_;
    // Made on first use: a session that never copies touches no buffer page.
    std::unique_ptr<ChipMap> BufferChip_;
    // Made on first use; until then the snapshot is the start model, with
    // UndoCurChip_ its core.
    mutable std::unique_ptr<ChipMap> UndoChip_;
    bool undoIsStart_ = false;
    int16_t CurChip_ = 0;
    int16_t SelTool_ = 0;
    int16_t LinkFrom_ = -1;
    int16_t BufferBase_ = -1;
    int16_t UndoCurChip_ = 0;
    int16_t H_ = kScrollStart;
    int16_t V_ = kScrollStart;

    EditorHooks hooks_;
    std::function<void()> changed_;
    ClickRefusal refusal_ = ClickRefusal::None;

    // The open edit: how deep, its innermost kind, whether the snapshot of the
    // whole edit is taken, what it did and which cells it wrote.
    int depth_ = 0;
    EditKind kind_ = EditKind::Command;
    bool snapshotTaken_ = false;
    bool beforeKept_ = false;
    EditNote note_;
    CellFlags touchedFlags_{};
    std::vector<int16_t> touched_;
};

} // namespace qve
