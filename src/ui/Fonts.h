// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's two fonts, which the captions' line breaking is measured in: the
// window's own, and the one of the key caption "↓". Tests and benchmarks use them
// without building a window.
#include <QFont>

namespace qve {

QFont WindowFont();
QFont KeyCaptionFont();

} // namespace qve
