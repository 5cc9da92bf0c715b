// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RedrawBatch.h"

namespace qve {

void RedrawBatch::RequestView() {
    if (viewStale_) {
        return;
    }
    viewStale_ = true;
    if (!inCellClick_) {
        actions_.schedule();
    }
}

void RedrawBatch::RequestInfo() {
    // Inside a click the request is only recorded. Outside one the flag is cleared and the panel
    // refilled at once.
    infoStale_ = inCellClick_;
    if (!infoStale_) {
        actions_.fillInfo();
    }
}

void RedrawBatch::FlushView() {
    if (!viewStale_) {
        return;
    }
    // The flag is cleared before drawing, so a view request made while drawing schedules a fresh
    // redraw.
    viewStale_ = false;
    actions_.drawView();
}

void RedrawBatch::CellClick(const std::function<void()>& click) {
    inCellClick_ = true;
    click();
    inCellClick_ = false;
    // With inCellClick_ false again, RequestInfo refills the panel at once and clears infoStale_.
    FlushView();
    if (infoStale_) {
        RequestInfo();
    }
}

} // namespace qve
