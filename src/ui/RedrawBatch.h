// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Merges the editor's requests to redraw the view and to refill the chip info
// panel. One edit can ask many times (a delete asks once per deleted chip, and
// every marker update asks for both), while the screen only needs to show the
// state the edit leaves:
// - Outside a view cell's click, a view request marks the view stale and
//   schedules one redraw; further requests before it add nothing. FlushView
//   does a pending redraw at once (a view cell does so before it paints), and
//   the scheduled one then finds nothing to do. A panel request refills the
//   panel at once.
// - Inside a click nothing is scheduled and the panel is not touched: when the
//   click is done the view is redrawn once if it was asked for, and the panel
//   refilled once if it was asked for, so the click returns with both on screen.
#include <functional>
#include <utility>

namespace qve {

class RedrawBatch {
  public:
    struct Actions {
        // Calls FlushView later, once the event being handled is done.
        std::function<void()> schedule;
        std::function<void()> drawView;
        std::function<void()> fillInfo;
    };
    explicit RedrawBatch(Actions actions) : actions_(std::move(actions)) {}

    void RequestView();
    void RequestInfo();
    void FlushView();
    // Runs a view cell's click with the requests it makes held back.
    void CellClick(const std::function<void()>& click);

  private:
    Actions actions_;
    bool viewStale_ = false;
    bool infoStale_ = false;
    bool inCellClick_ = false;
};

} // namespace qve
