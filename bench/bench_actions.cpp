// SPDX-License-Identifier: GPL-3.0-or-later
// What a user waits for in the window on a real display: each action on the
// full map, timed from its input event to the end of the last repaint it
// causes, against the least a repaint costs in the same window, one view
// cell's.
//
// The events enter Qt where the display connection hands them over (the same
// path a click or a key from the X server takes: to the window, which gives
// a click to the widget under it and a key to the widget with the focus), so the time counts Qt's
// delivery, the editor's work, the layout, the painting and the copy of the
// painted window to the display. Every action starts from the same state, made
// off the clock: the full map (all 961 cells one tree from the core) as the
// window shows it after its last repaint.
//
// usage: bench_actions [--samples=N]   (under a real display: QT_QPA_PLATFORM=xcb)
// Prints one JSON object a line per action: its name and the times in
// microseconds of each sample of the action and of the one-cell repaint that
// ran right after it.
// Mouse events go to the window through the window-system path, as the
// display connection hands them over, rather than straight to the widget.
#define QTEST_QPA_MOUSE_HANDLING
#include "Figures.h"
#include "Fixtures.h"
#include "ui/Form1.h"
#include "ui/ViewCell.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qve;

namespace {

double NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench_actions: %s\n", what.c_str());
    std::exit(1);
}

// Notes every paint of the window's widgets.
class PaintWatch : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted = true;
        }
        return false;
    }
};

// Runs the event loop until the window has nothing more to repaint, and
// returns when the last round that painted ended (or now, when none painted).
// A round that paints nothing, three times in a row, is the end: a repaint Qt
// still owes the window is a posted event, which the next round delivers.
double SettleUs(PaintWatch& watch) {
    double lastPaintEnd = NowUs();
    for (int quiet = 0; quiet < 3;) {
        watch.painted = false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (watch.painted) {
            lastPaintEnd = NowUs();
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return lastPaintEnd;
}

struct Action {
    const char* name;
    std::function<void()> prepare; // off the clock, after the full map is back
    std::function<void()> act;     // the input event
    std::function<bool()> done;    // what the action must have done
};

} // namespace

int main(int argc, char** argv) {
    int samples = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--samples=", 10) == 0) {
            samples = std::atoi(argv[i] + 10);
        }
    }
    if (samples < 1) {
        Fail("--samples must be at least 1");
    }
    QApplication app(argc, argv);
    auto full = std::make_unique<ChipMap>();
    bench::BuildFullMap(*full);

    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        Fail("the window was never shown");
    }
    form.activateWindow();
    // The keys go to the window with the keyboard; without a window manager
    // that gives it, the events still reach the widgets they are sent to.
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
    PaintWatch watch;
    app.installEventFilter(&watch);
    Editor& editor = form.editor();
    QScrollBar* H = form.findChild<QScrollBar*>(QStringLiteral("H"));
    QScrollBar* V = form.findChild<QScrollBar*>(QStringLiteral("V"));
    if (!H || !V) {
        Fail("the scroll bars were not found");
    }
    auto scratch = std::make_unique<ChipMap>();
    // The full map, the core current, the view at its start and the Chip tool.
    auto restore = [&] {
        *scratch = *full;
        editor.ReplaceMap(*scratch, kCoreCell);
        H->setValue(11);
        V->setValue(11);
        form.Command1_Click(kTypeChip);
        form.findChild<QPushButton*>(QStringLiteral("Command1_0"))->setFocus();
    };

    // View line 0 shows map line value - 1.
    auto viewCell = [&](int m) {
        return 11 * (m / kMapSide - (V->value() - 1)) + (m % kMapSide - (H->value() - 1));
    };
    // A chip with nothing hanging from it: deleting it leaves a marker beside
    // its parent, where the add clicks. The full map's tree ends at the map's
    // edges; the view is scrolled to the top row for it, and the columns in
    // view at the start hold the one taken.
    int leaf = -1;
    for (int m = 11; m < 20 && leaf < 0; ++m) {
        const int mother = (*full)[static_cast<size_t>(m)].Mother;
        if (mother == m + kMapSide && bench::SubtreeSize(*full, m) == 1) {
            leaf = m;
        }
    }
    if (leaf < 0) {
        Fail("the full map has no leaf on its top row");
    }
    const int leafMother = (*full)[static_cast<size_t>(leaf)].Mother;
    ViewCell* cell = nullptr;
    auto click = [&](QWidget* widget, QPoint at = QPoint(-1, -1)) {
        if (at.x() < 0) {
            at = widget->rect().center();
        }
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    };
    auto chip = [&](int view) { return form.Chip(view); };
    QWidget* grid = form.findChild<QWidget*>(QStringLiteral("View"));
    QLineEdit* box = form.findChild<QLineEdit*>(QStringLiteral("info_0"));
    QPushButton* store = form.findChild<QPushButton*>(QStringLiteral("Command2"));
    if (!grid || !box || !store) {
        Fail("a control of the window was not found");
    }
    int round = 0;
    const int east = kCoreCell + 1;
    std::vector<Action> actions;
    actions.push_back({"a selecting click", [] {}, [&] { click(chip(viewCell(east))); },
                       [&] { return editor.CurChip() == east; }});
    actions.push_back({"an add",
                       [&] {
                           // The leaf deleted, its parent current: a marker where it was.
                           V->setValue(1);
                           form.Command1_Click(kToolDelete);
                           form.Chip_Click(viewCell(leaf));
                           form.Command1_Click(kTypeWheel);
                           form.Chip_Click(viewCell(leafMother));
                       },
                       [&] { click(chip(viewCell(leaf))); },
                       [&] { return editor.Map()[leaf].ChipType == kTypeWheel; }});
    // The core cannot be deleted; the chip east of it holds the east half of
    // the map, 465 chips.
    actions.push_back({"a delete of 465 chips", [&] { form.Command1_Click(kToolDelete); },
                       [&] { click(chip(viewCell(east))); },
                       [&] { return editor.Map()[east].ChipType != (*full)[east].ChipType; }});
    actions.push_back(
        {"an undo of that delete",
         [&] {
             form.Command1_Click(kToolDelete);
             form.Chip_Click(viewCell(east));
         },
         [&] { QTest::keyClick(form.windowHandle(), Qt::Key_Z, Qt::ControlModifier); },
         [&] { return editor.Map()[east].ChipType == (*full)[east].ChipType; }});
    actions.push_back({"a panel store",
                       [&] {
                           form.Chip_Click(viewCell(east));
                           box->setText(QStringLiteral("7"));
                       },
                       [&] { click(store); }, [&] { return editor.Map()[east].Angle == 7; }});
    actions.push_back({"a row of scrolling", [] {},
                       [&] { click(V, QPoint(V->width() / 2, V->height() - 4)); },
                       [&] { return V->value() == 12; }});
    actions.push_back({"an arrow key",
                       [&] {
                           grid->setFocus(Qt::TabFocusReason);
                           SettleUs(watch);
                       },
                       [&] { QTest::keyClick(form.windowHandle(), Qt::Key_Right); },
                       [&] { return grid->hasFocus(); }});

    std::vector<std::vector<double>> measured(actions.size());
    std::vector<std::vector<double>> baseline(actions.size());
    for (int s = 0; s < samples; ++s) {
        for (size_t a = 0; a < actions.size(); ++a) {
            const Action& action = actions[a];
            restore();
            action.prepare();
            SettleUs(watch);
            const double start = NowUs();
            action.act();
            measured[a].push_back(SettleUs(watch) - start);
            if (!action.done()) {
                Fail(std::string("the action did not do its work: ") + action.name);
            }
            // The baseline: one view cell repainted in the same window.
            SettleUs(watch);
            cell = chip(round++ % kViewCells);
            const double from = NowUs();
            cell->update();
            baseline[a].push_back(SettleUs(watch) - from);
        }
    }
    for (size_t a = 0; a < actions.size(); ++a) {
        std::printf("{\"action\": \"%s\", \"measured\": %s, \"baseline\": %s}\n", actions[a].name,
                    bench::JsonList(measured[a]).c_str(), bench::JsonList(baseline[a]).c_str());
    }
    return 0;
}
