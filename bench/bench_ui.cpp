// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting a subtree of the full map in the real window, with every redraw
// request the editor makes, against the same delete with hooks that do nothing;
// and a click that adds a chip in the real window while the recovery copy is
// kept, against the same click without it.
#include "Figures.h"
#include "Fixtures.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

using namespace qve;

namespace {

// The core, one column left of the view's centre once H is 12: deleting it
// removes all 961 chips.
constexpr int16_t kCoreViewCell = 59;

void Reset(Editor& editor, const ChipMap& full) {
    for (int i = 0; i < kMapCells; ++i) {
        editor.MapChip[i].SetChip(full[i]);
    }
    editor.CurChip = kCoreCell;
    editor.H = 12;
    editor.V = 11;
    editor.Command1_Click(kToolDelete);
}

void BM_DeleteInWindow(benchmark::State& state) {
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    Form1 form;
    form.show();
    QApplication::processEvents();
    Editor& editor = form.editor();
    for (auto _ : state) {
        state.PauseTiming();
        Reset(editor, *full);
        // What the reset itself asked to repaint (the delete tool's button) is
        // painted before the clock runs again.
        QApplication::processEvents();
        state.ResumeTiming();
        // The slot a click on the view cell reaches.
        form.Chip_Click(kCoreViewCell);
        QApplication::processEvents();
    }
    state.counters["chips"] = bench::SubtreeSize(*full, kCoreCell);
}

void BM_DeleteHooksIdle(benchmark::State& state) {
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    auto editor = std::make_unique<Editor>();
    editor->Form_Load();
    editor->SetHooks(EditorHooks{[] {}, [] {}, [](int16_t) {}});
    for (auto _ : state) {
        state.PauseTiming();
        Reset(*editor, *full);
        QApplication::processEvents();
        state.ResumeTiming();
        editor->Chip_Click(kCoreViewCell);
        QApplication::processEvents();
    }
}

// A click on the marker east of the core adds a Chip; an undo, off the clock,
// takes it away again, so that every click changes the model.
void ClickThatAddsAChip(benchmark::State& state, bool recovery) {
    QTemporaryDir dir;
    Form1 form;
    if (recovery) {
        form.EnableRecovery((dir.path() + "/recovery").toStdString());
    }
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        form.undo_Click();
        QApplication::processEvents();
        state.ResumeTiming();
        form.Chip_Click(61);
        QApplication::processEvents();
    }
}

void BM_ClickWithRecovery(benchmark::State& state) {
    ClickThatAddsAChip(state, true);
}

void BM_ClickWithoutRecovery(benchmark::State& state) {
    ClickThatAddsAChip(state, false);
}

} // namespace

QVE_FIGURE(10, "click adding a chip, recovery copy kept / the same click without it",
           BM_ClickWithRecovery, BM_ClickWithoutRecovery, 1.1);
QVE_FIGURE(5, "delete of all 961 chips in the real window (offscreen) / the same, idle hooks",
           BM_DeleteInWindow, BM_DeleteHooksIdle, 2.0);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qve::bench::RunFigures(argc, argv);
}
