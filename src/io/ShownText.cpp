// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShownText.h"

namespace qve {

// Trims blanks and tabs at both ends, then keeps at most 40 characters.
std::string ShownText(std::string_view text) {
    constexpr size_t kMaxShown = 40;
    const size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    // On an empty view find_last_not_of gives npos, and npos + 1 wraps to 0, so nothing is kept.
    text = text.substr(0, text.find_last_not_of(" \t") + 1);
    std::string out;
    for (char c : text.substr(0, kMaxShown)) {
        out.push_back(c >= 0x20 && c <= 0x7E ? c : '?');
    }
    // The result is at most 40 shown characters plus "...", 43 in all.
    if (text.size() > kMaxShown) {
        out += "...";
    }
    return out;
}

} // namespace qve
