// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A message as a message box shows it: short enough to fit the screen. What a
// message quotes (a file's name of up to 4,096 bytes, a box's text of tens of
// thousands of characters) is shortened in its middle; the box keeps the whole
// message in its details.
#include <cstddef>
#include <string>
#include <string_view>

namespace qve {

// Characters (not bytes) a quote keeps, "…" included.
inline constexpr size_t kFittedQuote = 40;
// Characters a line keeps, "…" included, when it is still longer once its
// quotes are shortened (many quotes in one line).
inline constexpr size_t kFittedLine = 160;
// Lines a message keeps, the last of them "…".
inline constexpr size_t kFittedLines = 30;

struct FittedMessage {
    std::string text;
    bool shortened = false; // text is not the whole message
};

// message (UTF-8) with every quote 「...」 longer than kFittedQuote characters
// shortened to its start, "…" and its end, then every line still longer than
// kFittedLine shortened the same way, then the lines beyond kFittedLines left
// out. A quote ends at the 」 its quoting added: where its brackets balance
// within its line, else (a name that holds a lone 「) at its first 」, else at
// the end of its line. Characters are counted as the box shows them: a byte
// that starts no well-formed UTF-8 character is one (a replacement character).
FittedMessage FitMessage(std::string_view message);

} // namespace qve
