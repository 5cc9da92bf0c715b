// SPDX-License-Identifier: GPL-3.0-or-later
// One start of a window, as its own process: the editor as it starts ("editor"),
// the editor with the full map loaded before it shows ("editor-full"), or the
// floor any Qt Widgets window of ours stands on: a plain window of the editor's
// size showing one Japanese caption in the editor's font ("caption"), which
// loads the widgets, the font engine and the Japanese font's tables and nothing
// else.
//
// It prints, as one JSON object, the time from the launch to the end of the
// window's first complete paint and the peak resident memory at that moment.
// The launch time comes from the caller (--launched, CLOCK_MONOTONIC in
// nanoseconds, taken just before it started this process), so the time counts
// loading the program and its libraries too.
#include "Fixtures.h"
#include "ui/Fonts.h"
#include "ui/Form1.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Sees the first paint event of any widget of the window. Qt paints a window's
// whole tree in one pass and flushes it before it returns to the event loop, so
// a call queued from the first paint event runs once that first paint is
// complete.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* window, long long launched) : window_(window), launched_(launched) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QMetaObject::invokeMethod(this, &FirstPaint::Report, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void Report() {
        const long long painted = MonotonicNs();
        std::printf("{\"paint_us\": %.1f, \"peak_kib\": %ld}\n", (painted - launched_) / 1e3,
                    PeakKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QPointer<QWidget> window_;
    long long launched_;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const long long started = MonotonicNs();
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_window editor|editor-full|caption [--launched NS]\n");
        return 2;
    }
    const std::string mode = argv[1];
    long long launched = started;
    if (argc > 3 && std::strcmp(argv[2], "--launched") == 0) {
        launched = std::stoll(argv[3]);
    }

    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (mode == "editor" || mode == "editor-full") {
        qve::PrepareApplication(app);
        auto form = std::make_unique<qve::Form1>();
        if (mode == "editor-full") {
            auto map = std::make_unique<qve::ChipMap>();
            qve::bench::BuildFullMap(*map);
            form->editor().ReplaceMap(*map);
        }
        window = std::move(form);
    } else if (mode == "caption") {
        window = std::make_unique<QWidget>();
        window->resize(qve::Form1::kClientWidth, qve::Form1::kClientHeight);
        window->setFont(qve::WindowFont());
        new QLabel(QString::fromUtf8("チップ情報"), window.get());
    } else {
        std::fprintf(stderr, "bench_window: unknown window %s\n", mode.c_str());
        return 2;
    }
    FirstPaint watcher(window.get(), launched);
    app.installEventFilter(&watcher);
    window->show();
    return app.exec();
}
