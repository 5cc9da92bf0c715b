// SPDX-License-Identifier: GPL-3.0-or-later
// How the window merges the editor's requests for a redraw of the view and a
// refill of the panel, with the scheduling done by hand.
#include "ui/RedrawBatch.h"

#include <QtTest>

#include <functional>
#include <vector>

using namespace qve;

namespace {

// A batch whose scheduled flushes wait in a list until Run() and whose drawing
// is counted.
struct Screen {
    std::vector<std::function<void()>> scheduled;
    int views = 0;
    int infos = 0;
    RedrawBatch batch{{[this] { scheduled.push_back([this] { batch.FlushView(); }); },
                       [this] { ++views; }, [this] { ++infos; }}};
    // The event loop gets to the scheduled flushes.
    void Run() {
        std::vector<std::function<void()>> due;
        due.swap(scheduled);
        for (const auto& flush : due) {
            flush();
        }
    }
};

} // namespace

class TestRedrawBatch : public QObject {
    Q_OBJECT
  private slots:
    void requestsOutsideAClickMergeIntoOneScheduledRedraw();
    void flushDrawsAPendingRedrawOnce();
    void panelIsRefilledAtOnceOutsideAClick();
    void clickDrawsOnceWhenItReturns();
    void clickThatAsksNothingDrawsNothing();
    void clickAfterAPendingRedrawDrawsOnce();
};

void TestRedrawBatch::requestsOutsideAClickMergeIntoOneScheduledRedraw() {
    Screen s;
    for (int i = 0; i < 961; ++i) {
        s.batch.RequestView();
    }
    QCOMPARE(s.scheduled.size(), size_t{1});
    QCOMPARE(s.views, 0);
    s.Run();
    QCOMPARE(s.views, 1);
    // Once drawn, the next request schedules again.
    s.batch.RequestView();
    QCOMPARE(s.scheduled.size(), size_t{1});
    s.Run();
    QCOMPARE(s.views, 2);
    QCOMPARE(s.infos, 0);
}

void TestRedrawBatch::flushDrawsAPendingRedrawOnce() {
    Screen s;
    s.batch.FlushView();
    QCOMPARE(s.views, 0); // nothing pending
    s.batch.RequestView();
    s.batch.FlushView(); // a view cell about to paint
    QCOMPARE(s.views, 1);
    s.batch.FlushView();
    s.Run(); // the scheduled flush finds the view drawn
    QCOMPARE(s.views, 1);
}

void TestRedrawBatch::panelIsRefilledAtOnceOutsideAClick() {
    Screen s;
    s.batch.RequestInfo();
    QCOMPARE(s.infos, 1);
    s.batch.RequestInfo();
    QCOMPARE(s.infos, 2);
    QVERIFY(s.scheduled.empty());
    QCOMPARE(s.views, 0);
}

void TestRedrawBatch::clickDrawsOnceWhenItReturns() {
    Screen s;
    s.batch.CellClick([&] {
        for (int i = 0; i < 5; ++i) {
            s.batch.RequestView();
            s.batch.RequestInfo();
        }
        // Nothing reaches the screen while the editor works.
        QCOMPARE(s.views, 0);
        QCOMPARE(s.infos, 0);
    });
    QCOMPARE(s.views, 1);
    QCOMPARE(s.infos, 1);
    QVERIFY(s.scheduled.empty());
    // The next request outside a click is scheduled again, and refills at once.
    s.batch.RequestView();
    s.batch.RequestInfo();
    QCOMPARE(s.scheduled.size(), size_t{1});
    QCOMPARE(s.infos, 2);
}

void TestRedrawBatch::clickThatAsksNothingDrawsNothing() {
    Screen s;
    s.batch.CellClick([] {});
    QCOMPARE(s.views, 0);
    QCOMPARE(s.infos, 0);
    // A click that asks for the panel alone leaves the view as it is.
    s.batch.CellClick([&] { s.batch.RequestInfo(); });
    QCOMPARE(s.views, 0);
    QCOMPARE(s.infos, 1);
}

void TestRedrawBatch::clickAfterAPendingRedrawDrawsOnce() {
    Screen s;
    s.batch.RequestView(); // scheduled, not yet drawn
    s.batch.CellClick([&] { s.batch.RequestView(); });
    QCOMPARE(s.views, 1);
    s.Run();
    QCOMPARE(s.views, 1);
}

QTEST_APPLESS_MAIN(TestRedrawBatch)
#include "test_redrawbatch.moc"
