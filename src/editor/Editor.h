// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole editing state of one editor window and the operations on it: start-up,
// attach markers, cell clicks, copy buffer and undo. Plain C++; the window owns
// one Editor, and the Editor reaches the screen only through its hooks. The
// window and the commands read the map through Map() and Current() and change it
// through the named operations; the state stays public for the tests that build
// their maps by hand.
#include "model/ChipStat.h"
#include "model/Codes.h"
#include "model/MapGeometry.h"

#include <array>
#include <cstdint>
#include <functional>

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

class Editor {
  public:
    // Three maps of 961 records, about 500 KB: create it on the heap
    // (std::make_unique<Editor>()).
    Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void SetHooks(EditorHooks hooks);
    // Who hears that the model may have changed: the document the editor
    // belongs to. Apart from the drawing hooks, which tests replace.
    void SetChangeListener(std::function<void()> listener);
    // Says that the model may have changed. The operations that change the map
    // say it themselves (a click, an undo, a new or a replaced map); the panel's
    // commands, which write the current record directly, say it when they end.
    void Changed() const;

    // The map as it stands: drawn, saved, compared with the saved model.
    const ChipMap& Map() const { return MapChip; }
    // The current chip's record, which the chip info panel shows and stores.
    ChipStat& Current() { return MapChip[CurChip]; }
    const ChipStat& Current() const { return MapChip[CurChip]; }

    ChipMap MapChip;
    ChipMap BufferChip;
    ChipMap UndoChip;
    int16_t CurChip = 0;
    int16_t SelTool = 0;
    int16_t LinkFrom = -1;
    int16_t BufferBase = -1;
    int16_t UndoCurChip = 0;
    int16_t ChipSum = 0;
    double FileVersion = kFileVersion;
    // Scroll bar values 1..21; the index conversions read them each time they run.
    int16_t H = kScrollStart;
    int16_t V = kScrollStart;

    // Start-up: the three arrays, the core in cell 480 with its markers, the
    // snapshot, and the first drawing of view and panel.
    void Form_Load();
    // File > "新規": the map as at start (the core alone in cell 480 with its
    // markers, the core current), the Chip tool, the snapshot taken, and the
    // view and panel drawn. The copy buffer and the scroll values stay.
    void NewModel();
    // kMarkersClear or kMarkersSet on the in-map neighbours of cell that hold no
    // chip; then ViewMap and ViewInfo.
    void SetMarker(int16_t cell, int16_t value);
    // A click on view cell Index (0..120).
    void Chip_Click(int16_t Index);
    // Why the last click was refused; None after a click that did what it
    // could, or did nothing because nothing was asked of it.
    ClickRefusal LastRefusal() const { return refusal_; }
    // A palette button: SelTool := Index, LinkFrom := -1, then ToolChanged.
    void Command1_Click(int16_t Index);
    void SetUndo();
    void undo_Click();
    // A scroll bar moved to value (1..21): the view shows another part of the map.
    void H_Change(int16_t value);
    void V_Change(int16_t value);

    // Copy buffer.
    void FillBuffer(int16_t k); // all 961 records fresh, SetBuffer(k), BufferBase := k
    void SetBuffer(int16_t num);
    // Writes the buffered subtree with its root on num, when CanPaste(num);
    // says whether it did.
    bool PutBuffer(int16_t num);
    // True when the buffered subtree, its root put on num, lands wholly inside the
    // map and the view's columns and covers no chip.
    bool CanPaste(int16_t num) const { return PasteRefusal(num) == ClickRefusal::None; }
    // Why the buffered subtree cannot be pasted with its root on num; None
    // when it can.
    ClickRefusal PasteRefusal(int16_t num) const;
    // The chip the buffered subtree, its root put on num, would cover first
    // (in the order the subtree is walked); -1 when it covers none.
    int16_t PasteCovered(int16_t num) const;

    int16_t ChipToMap(int16_t val) const { return qve::ChipToMap(val, H, V); }
    int16_t MapToChip(int16_t val) const { return qve::MapToChip(val, H, V); }
    bool IsVisible(int16_t m) const { return qve::IsVisible(m, H, V); }

    // Makes chip m current, the markers moving with it, as a selecting click
    // does but without the undo snapshot; nothing when m holds no chip.
    void SelectChip(int16_t m);

    // Runs Del on MapChip[num] with the view's redraw hook.
    void DelChip(int16_t num);

    // Replaces the whole map by one read from a project file: markers around the
    // old current chip cleared, CurChip := current (480 unless a recovery copy
    // names the chip that was current), markers set, ViewInfo, ViewMap.
    // Takes no undo snapshot; the buffer, the tool and the picked chip stay.
    // The records are exchanged with map's, not copied, so nothing here can run
    // out of memory halfway and leave a map that is half the file's.
    void ReplaceMap(ChipMap& map, int16_t current = kCoreCell);

    // Redraw helpers that call the hooks when they are installed.
    void ViewMap() const;
    void ViewInfo() const;

  private:
    // One flag per map cell, for the walks that must visit a cell at most once.
    using CellFlags = std::array<bool, kMapCells>;

    bool HoldsChip(int16_t m) const { return InMap(m) && IsChipType(MapChip[m].ChipType); }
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

    // The click itself; Chip_Click says Changed after it, whichever way it ends.
    void ClickCell(int16_t Index);

    EditorHooks hooks_;
    std::function<void()> changed_;
    ClickRefusal refusal_ = ClickRefusal::None;
};

} // namespace qve
