// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a reader keeps an offending line or value for its refusal, on its own so
// that the readers need not include every text of the Messages module.
#include <string>
#include <string_view>

namespace qve {

// An offending line or value as a reader keeps it for its refusal: without the
// blanks around it, printable ASCII only (anything else as '?'), and not more
// than a screen line of it.
std::string ShownText(std::string_view text);

} // namespace qve
