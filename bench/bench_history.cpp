// SPDX-License-Identifier: GPL-3.0-or-later
// What the document's history costs: a click on the full map with the history
// kept against the same click on an editor alone, and the memory of a thousand
// single-chip changes against one snapshot of the full map.
#include "Figures.h"
#include "Fixtures.h"
#include "commands/Document.h"
#include "commands/PanelCommands.h"

#include <malloc.h>

#include <memory>
#include <optional>
#include <string>

using namespace qve;

namespace {

void FullMap(Editor& editor) {
    editor.SetHooks(EditorHooks{[] {}, [] {}, [](int16_t) {}});
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    editor.ReplaceMap(*full);
}

// Two chips off the centre, clicked in turn so that every click selects.
void ClickInTurn(benchmark::State& state, Editor& editor) {
    const int16_t cells[2] = {59, 61};
    int i = 0;
    for (auto _ : state) {
        editor.Chip_Click(cells[i]);
        i ^= 1;
        benchmark::DoNotOptimize(editor.CurChip());
    }
}

void BM_ClickWithHistory(benchmark::State& state) {
    Document document;
    document.Start();
    FullMap(*document.editor);
    ClickInTurn(state, *document.editor);
}

void BM_ClickWithoutHistory(benchmark::State& state) {
    auto editor = std::make_unique<Editor>();
    editor->Form_Load();
    FullMap(*editor);
    ClickInTurn(state, *editor);
}

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

class NoDialogs : public Dialogs {
  public:
    std::optional<std::string> ShowSave(const CommonDialog&) override { return {}; }
    std::optional<std::string> ShowOpen(const CommonDialog&) override { return {}; }
    std::optional<uint32_t> ShowColor(uint32_t) override { return {}; }
    SaveAnswer AskSaveChanges(const LeavingQuestion&) override { return SaveAnswer::Cancel; }
    StoreAnswer AskStoreTyping(const std::vector<std::string>&) override {
        return StoreAnswer::Cancel;
    }
    void ShowMessage(const std::string&, const std::string&) override {}
    RestoreAnswer AskRestore(const RestoreOffer&) override { return RestoreAnswer::Later; }
    bool AskRemoveCopy() override { return false; }
};

// A thousand presses of "設定", each storing another angle into the core: one
// record changed each time. The heap the history grows by, the undo snapshot
// made before the first of them.
void BM_ThousandChangesMemory(benchmark::State& state) {
    NoDialogs dialogs;
    InfoTexts info;
    info.fill("0");
    for (auto _ : state) {
        Document document;
        document.Start();
        info[0] = "-1";
        static_cast<void>(Command2_Click(*document.editor, info, dialogs));
        const size_t before = HeapInUse();
        for (int i = 1; i <= 1000; ++i) {
            info[0] = std::to_string(i);
            static_cast<void>(Command2_Click(*document.editor, info, dialogs));
        }
        const size_t grown = HeapInUse() - before;
        benchmark::DoNotOptimize(document.history().size());
        state.SetIterationTime(static_cast<double>(grown) * 1e-9);
    }
}

void BM_FullSnapshotMemory(benchmark::State& state) {
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto snapshot = std::make_unique<ChipMap>();
        CopyMap(*full, *snapshot);
        const size_t grown = HeapInUse() - before;
        benchmark::DoNotOptimize(snapshot.get());
        state.SetIterationTime(static_cast<double>(grown) * 1e-9);
    }
}

} // namespace

QVE_FIGURE(14, "selecting click on the full map with the history kept / without",
           BM_ClickWithHistory, BM_ClickWithoutHistory, 1.1);
QVE_AMOUNT_FIGURE(15, "memory of 1,000 single-chip changes / one full map snapshot",
                  BM_ThousandChangesMemory, BM_FullSnapshotMemory, 2.0);

int main(int argc, char** argv) {
    return qve::bench::RunFigures(argc, argv);
}
