// SPDX-License-Identifier: GPL-3.0-or-later
// The undo snapshot against a plain memcpy, and a selecting click against the
// snapshot it starts with, both on the full map.
#include "Figures.h"
#include "Fixtures.h"
#include "editor/Editor.h"

#include <cstring>
#include <memory>

using namespace qve;

namespace {

std::unique_ptr<Editor> FullEditor() {
    auto editor = std::make_unique<Editor>();
    editor->Form_Load();
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    editor->ReplaceMap(*full);
    editor->SetUndo();
    return editor;
}

void BM_SetUndo(benchmark::State& state) {
    auto editor = FullEditor();
    for (auto _ : state) {
        editor->SetUndo();
        benchmark::DoNotOptimize(editor->UndoMap()[480].ChildNum);
    }
}

void BM_MemcpyFixedFields(benchmark::State& state) {
    // The records' fixed-size part exactly as the map stores it, in one block.
    auto src = std::make_unique<ChipFields[]>(kMapCells);
    auto dst = std::make_unique<ChipFields[]>(kMapCells);
    for (int i = 0; i < kMapCells; ++i) {
        src[i].ChipType = static_cast<int16_t>(i % 8);
        src[i].Angle = i;
    }
    for (auto _ : state) {
        std::memcpy(dst.get(), src.get(), sizeof(ChipFields) * kMapCells);
        benchmark::DoNotOptimize(dst.get());
        benchmark::ClobberMemory();
    }
}

void BM_ChipClickSelect(benchmark::State& state) {
    auto editor = FullEditor();
    editor->SetHooks(EditorHooks{[] {}, [] {}, [](int16_t) {}});
    // Two chips off the centre, clicked in turn so that every click selects.
    const int16_t cells[2] = {59, 61};
    int i = 0;
    for (auto _ : state) {
        editor->Chip_Click(cells[i]);
        i ^= 1;
        benchmark::DoNotOptimize(editor->CurChip());
    }
}

} // namespace

QVE_FIGURE(1, "undo snapshot of the full map / memcpy of the same records' fixed fields",
           BM_SetUndo, BM_MemcpyFixedFields, 3.0);
QVE_FIGURE(2, "selecting click (Chip_Click, idle hooks) / undo snapshot", BM_ChipClickSelect,
           BM_SetUndo, 1.3);

int main(int argc, char** argv) {
    return qve::bench::RunFigures(argc, argv);
}
