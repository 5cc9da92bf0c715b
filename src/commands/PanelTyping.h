// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typing in the panel's boxes that no "設定" has stored yet. The window knows
// its boxes; the file commands ask it before the model is saved, exported or
// left, so that typing is never dropped without a word.
#include <string>
#include <vector>

namespace qve {

class PanelTyping {
  public:
    virtual ~PanelTyping() = default;
    // The boxes holding typing not stored, named by their row and column
    // captions, in the panel's order; empty when there is none.
    virtual std::vector<std::string> UnstoredBoxes() const = 0;
    // Stores the typing of each frame that holds some, as its "設定" would.
    // False when a box holds what cannot be stored: that was said, and the box
    // has the focus.
    virtual bool StoreTyping() = 0;
};

} // namespace qve
