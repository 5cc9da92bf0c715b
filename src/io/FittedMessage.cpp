// SPDX-License-Identifier: GPL-3.0-or-later
// Shortening a message for a message box, character by character of UTF-8.
#include "io/FittedMessage.h"

namespace qve {

namespace {

constexpr std::string_view kOpen = "「";
constexpr std::string_view kClose = "」";
constexpr std::string_view kEllipsis = "…";

bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text) {
        count += StartsCharacter(c);
    }
    return count;
}

// The byte offset at which character `n` of text starts.
size_t CharacterOffset(std::string_view text, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i]) && seen++ == n) {
            return i;
        }
    }
    return text.size();
}

// Appends text, or when it has more than `keep` characters its start, "…" and
// its end, `keep` characters in all; says whether it shortened.
bool AppendShortened(std::string& out, std::string_view text, size_t keep) {
    const size_t count = Characters(text);
    if (count <= keep) {
        out.append(text);
        return false;
    }
    const size_t head = keep / 2;
    const size_t tail = keep - 1 - head;
    out.append(text.substr(0, CharacterOffset(text, head)));
    out.append(kEllipsis);
    out.append(text.substr(CharacterOffset(text, count - tail)));
    return true;
}

} // namespace

FittedMessage FitMessage(std::string_view message) {
    FittedMessage fitted;
    // Quotes first: the words around them stay whole.
    std::string quotesFitted;
    quotesFitted.reserve(message.size() < 4096 ? message.size() : 4096);
    size_t i = 0;
    while (i < message.size()) {
        const size_t open = message.find(kOpen, i);
        if (open == std::string_view::npos) {
            quotesFitted.append(message.substr(i));
            break;
        }
        const size_t inside = open + kOpen.size();
        quotesFitted.append(message.substr(i, inside - i));
        size_t depth = 1;
        size_t at = inside;
        while (at < message.size() && depth > 0) {
            if (message.substr(at, kOpen.size()) == kOpen) {
                ++depth;
                at += kOpen.size();
            } else if (message.substr(at, kClose.size()) == kClose) {
                --depth;
                at += depth == 0 ? 0 : kClose.size();
            } else {
                ++at;
            }
        }
        fitted.shortened |=
            AppendShortened(quotesFitted, message.substr(inside, at - inside), kFittedQuote);
        i = at;
    }
    // Then lines that many quotes still make too long, and too many lines.
    size_t lines = 0;
    for (size_t start = 0; start <= quotesFitted.size();) {
        size_t end = quotesFitted.find('\n', start);
        if (end == std::string::npos) {
            end = quotesFitted.size();
        }
        if (lines == kFittedLines - 1 && end < quotesFitted.size()) {
            fitted.text.append(kEllipsis);
            fitted.shortened = true;
            break;
        }
        fitted.shortened |= AppendShortened(
            fitted.text, std::string_view(quotesFitted).substr(start, end - start), kFittedLine);
        ++lines;
        if (end == quotesFitted.size()) {
            break;
        }
        fitted.text.push_back('\n');
        start = end + 1;
    }
    return fitted;
}

} // namespace qve
