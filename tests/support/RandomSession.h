// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of a random editing session: a scroll, an undo, or a click on a view
// cell with a tool, aimed mostly at the current chip's neighbours and at chips
// in view so that trees grow, are linked, copied, cut and pasted.
#include "EditorFixture.h"

#include <QString>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>

namespace qvetest {

using namespace qve;

// Steps per seed: QVE_RANDOM_STEPS when set, for a longer run than CTest's.
inline int StepsPerSeed(int usual) {
    if (const char* env = std::getenv("QVE_RANDOM_STEPS")) {
        const int n = std::atoi(env);
        if (n > 0) {
            return n;
        }
    }
    return usual;
}

inline constexpr int16_t kSessionTools[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};

// Does one step and says what it was; beforeClick runs just before a click on a
// view cell, when the step is one.
inline QString RandomEdit(Editor& ed, std::mt19937& rng,
                          const std::function<void()>& beforeClick = {}) {
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int action = below(100);
    if (action < 8) {
        // Scroll, mostly near the start so the tree stays in view.
        const bool far = below(4) == 0;
        ed.H_Change(static_cast<int16_t>(far ? 1 + below(21) : 9 + below(5)));
        ed.V_Change(static_cast<int16_t>(far ? 1 + below(21) : 9 + below(5)));
        return QStringLiteral("scroll %1,%2").arg(ed.H()).arg(ed.V());
    }
    if (action < 16) {
        ed.undo_Click();
        return QStringLiteral("undo");
    }
    if (below(2) == 0) {
        ed.Command1_Click(kSessionTools[below(static_cast<int>(std::size(kSessionTools)))]);
    }
    int16_t index = static_cast<int16_t>(below(kViewCells));
    const int aim = below(10);
    if (aim < 4) {
        // Aim at a neighbour of the current cell: markers and fresh chips.
        const int16_t n = Neighbour(ed.CurChip(), below(4));
        if (n >= 0 && ed.IsVisible(n)) {
            index = ed.MapToChip(n);
        }
    } else if (aim < 7) {
        // Aim at some chip in view.
        for (int tries = 0; tries < 20; ++tries) {
            const auto i = static_cast<int16_t>(below(kViewCells));
            if (IsChipType(ed.Map()[ed.ChipToMap(i)].ChipType)) {
                index = i;
                break;
            }
        }
    }
    if (beforeClick) {
        beforeClick();
    }
    ed.Chip_Click(index);
    return QStringLiteral("tool %1 on view cell %2").arg(ed.SelTool()).arg(index);
}

} // namespace qvetest
