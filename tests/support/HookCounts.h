// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An Editor's hooks, counted: how often it asked for the view to be redrawn and
// for the panel to be refilled, and the tools it showed. The window merges the
// requests, so tests assert "asked" or "none", never how often.
#include "editor/Editor.h"

#include <cstdint>
#include <vector>

namespace qvetest {

struct HookCounts {
    int viewMap = 0;
    int viewInfo = 0;
    std::vector<int16_t> tools;
    void clear() { *this = HookCounts{}; }
    bool None() const { return viewMap == 0 && viewInfo == 0; }
};

// Installs hooks on ed that count into counts.
inline void CountHooks(qve::Editor& ed, HookCounts& counts) {
    ed.SetHooks({[&counts] { ++counts.viewMap; }, [&counts] { ++counts.viewInfo; },
                 [&counts](int16_t t) { counts.tools.push_back(t); }});
}

} // namespace qvetest
