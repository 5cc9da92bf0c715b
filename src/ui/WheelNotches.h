// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wheel over the view scrolls one row or column a notch. A touchpad or a
// fine wheel reports parts of a notch; they are kept until they add up, so a
// slow swipe scrolls as far as a quick one.

namespace qve {

// One notch of a wheel, in the eighths of a degree a wheel event counts
// (QWheelEvent::DefaultDeltasPerStep).
inline constexpr int kWheelNotch = 120;

// The whole notches of rest plus amount; rest keeps what is left short of a
// notch, with its sign, for the next event of the same direction.
inline int TakeNotches(int& rest, int amount) {
    rest += amount;
    const int notches = rest / kWheelNotch;
    rest -= notches * kWheelNotch;
    return notches;
}

} // namespace qve
