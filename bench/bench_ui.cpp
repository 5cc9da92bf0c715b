// SPDX-License-Identifier: GPL-3.0-or-later
// Deleting a subtree of the full map in the real window, with every redraw
// request the editor makes, against the same delete with hooks that do nothing;
// a click that adds a chip in the real window while the recovery copy is kept,
// against the same click without it; a model text with 100,000 warnings
// opened in the real window, against qve-import of it; and a click on the full
// map with the overview open, against the same click with it closed.
#include "Figures.h"
#include "Fixtures.h"
#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ModelTextFile.h"
#include "io/ProjectFile.h"
#include "ui/Form1.h"
#include "ui/Overview.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

using namespace qve;

namespace {

// The chip east of the core, in the view's centre once H is 12: it holds the
// east half of the full map, 465 chips, the largest subtree a delete can take
// (the core itself is never deleted).
constexpr int16_t kEastCell = kCoreCell + 1;
constexpr int16_t kEastViewCell = 60;

// The full map, the view scrolled to put the chip east of the core in its
// centre.
void Refill(Editor& editor, const ChipMap& full) {
    static ChipMap map;
    CopyMap(full, map);
    editor.ReplaceMap(map);
    editor.H_Change(12);
    editor.V_Change(11);
}

void Reset(Editor& editor, const ChipMap& full) {
    Refill(editor, full);
    editor.Command1_Click(kToolDelete);
}

// The same behind the window's back: the view keeps showing the map the last
// delete emptied, so that the timed delete repaints what the baseline's would
// have to (the tool's picture and caption), not the 121 cells of a view that
// shows the full map, which figure 13 times in the real window.
void ResetBehindTheWindow(Editor& editor, const ChipMap& full) {
    const EditorHooks window = editor.Hooks();
    editor.SetHooks(EditorHooks{[] {}, [] {}, [](int16_t) {}});
    Refill(editor, full);
    editor.SetHooks(window);
    editor.Command1_Click(kToolDelete);
}

// A delete the editor refused would time a click that does nothing.
void SayIfNothingDeleted(benchmark::State& state, const Editor& editor, const ChipMap& full) {
    if (editor.Map()[kEastCell].ChipType == full[kEastCell].ChipType) {
        state.SkipWithError("the delete took nothing away");
    }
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
        ResetBehindTheWindow(editor, *full);
        // What the reset itself asked to repaint (the delete tool's button) is
        // painted before the clock runs again.
        QApplication::processEvents();
        state.ResumeTiming();
        // The slot a click on the view cell reaches.
        form.Chip_Click(kEastViewCell);
        QApplication::processEvents();
    }
    SayIfNothingDeleted(state, editor, *full);
    state.counters["chips"] = bench::SubtreeSize(*full, kEastCell);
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
        editor->Chip_Click(kEastViewCell);
        QApplication::processEvents();
    }
    SayIfNothingDeleted(state, *editor, *full);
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

// A model text of the new editor whose 100,000 variables no chip uses: 100,000
// warnings.
std::string FloodOfWarnings(const std::string& folder) {
    std::string text = "Val{\r\n";
    for (int i = 0; i < 100000; ++i) {
        // Appended piece by piece: "v" + to_string(i) draws a false overlap
        // warning from g++ 12 at -O3.
        (text += 'v') += std::to_string(i);
        text += "(default=1,min=0,max=2,step=0)\r\n";
    }
    text += "}\r\nKey{\r\n";
    for (int k = 0; k < 10; ++k) {
        (text += std::to_string(k)) += ":Dummy(step=0)\r\n";
    }
    text += "}\r\nBody {\r\n\tCore(){\r\n\t}\r\n}\r\nScript {\r\n}\r\n";
    const std::string path = folder + "/flood.txt";
    if (!CommitFile(path, text).ok()) {
        std::abort();
    }
    return path;
}

// Opening the text in a fresh window, up to its message standing on the
// screen (the box is closed as soon as it does, off the clock).
void BM_OpenWarningsInWindow(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = FloodOfWarnings(dir.path().toStdString());
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<Form1>();
        form->show();
        QApplication::processEvents();
        bool shown = false;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && !shown) {
                shown = true;
                state.PauseTiming();
                box->accept();
            }
        });
        poll.start();
        state.ResumeTiming();
        form->OpenProject(path);
        if (!shown) {
            state.SkipWithError("no message");
            return;
        }
        form.reset();
        state.ResumeTiming();
    }
}

// What qve-import does with the same text: read it, write the project file,
// and print each warning as one line (here to a file).
void BM_ImportWarningsToFile(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = FloodOfWarnings(folder);
    for (auto _ : state) {
        ImportResult result = ReadModelTextFile(path);
        const auto* imported = std::get_if<ImportedModel>(&result);
        if (!imported ||
            !CommitFile(folder + "/flood.qve", ProjectText(*imported->map, kFileVersion)).ok()) {
            state.SkipWithError("import failed");
            return;
        }
        std::FILE* err = std::fopen((folder + "/stderr").c_str(), "w");
        for (const ImportWarning& warning : imported->warnings) {
            std::fprintf(err, "qve-import: %s\n", ImportWarningText(path, warning).c_str());
        }
        std::fclose(err);
    }
}

// A click that selects another chip of the full map, in turns between two
// chips, so that every click moves the current chip (and its marks).
void ClickOnFullMap(benchmark::State& state, bool overview) {
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);
    Form1 form;
    form.editor().ReplaceMap(*full);
    form.show();
    if (overview) {
        form.overview_Click();
    }
    QApplication::processEvents();
    int cell = 60;
    for (auto _ : state) {
        cell = cell == 60 ? 61 : 60;
        form.Chip_Click(cell);
        QApplication::processEvents();
    }
    if (overview && !form.overview()->isVisible()) {
        state.SkipWithError("no overview");
    }
}

void BM_ClickOverviewOpen(benchmark::State& state) {
    ClickOnFullMap(state, true);
}

void BM_ClickOverviewClosed(benchmark::State& state) {
    ClickOnFullMap(state, false);
}

} // namespace

QVE_FIGURE(16, "click on the full map, overview open / the same click, overview closed",
           BM_ClickOverviewOpen, BM_ClickOverviewClosed, 1.3);
QVE_FIGURE(11, "opening a text of 100,000 unused variables up to its message / qve-import of it",
           BM_OpenWarningsInWindow, BM_ImportWarningsToFile, 1.4);
QVE_FIGURE(10, "click adding a chip, recovery copy kept / the same click without it",
           BM_ClickWithRecovery, BM_ClickWithoutRecovery, 1.1);
QVE_FIGURE(5, "delete of 465 chips in the real window (offscreen) / the same, idle hooks",
           BM_DeleteInWindow, BM_DeleteHooksIdle, 3.4);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return qve::bench::RunFigures(argc, argv);
}
