// SPDX-License-Identifier: GPL-3.0-or-later
// Shortening a message for a message box, character by character of UTF-8.
#include "ui/FittedMessage.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace qve {

namespace {

constexpr std::string_view kOpen = "「";
constexpr std::string_view kClose = "」";
constexpr std::string_view kEllipsis = "…";

// The bytes of the character that starts at text[i]: a well-formed UTF-8
// sequence, or a single byte that starts none, which the box shows as one
// replacement character like every other byte of a broken sequence.
size_t CharacterBytes(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range: no overlong form,
    unsigned char high = 0xBF; // no surrogate, nothing beyond U+10FFFF
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    if (text.size() - i < length) {
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) {
            return 1;
        }
    }
    return length;
}

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += CharacterBytes(text, i)) {
        ++count;
    }
    return count;
}

// The byte offset at which character `n` of text starts.
size_t CharacterOffset(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t seen = 0; i < text.size() && seen < n; ++seen) {
        i += CharacterBytes(text, i);
    }
    return i;
}

// Where each quote of one line ends: at the 」 that the quoting added. A
// quote is a name or a value, never more than a line (its line breaks are
// escaped). Its brackets balance when it is a model text's line or a name
// that holds both; a name that holds a lone 「 never balances within the
// line, and then the first 」 after it ends it: what is shortened is at most
// the name, never the words after it. A quote without any 」 runs to the end
// of its line. One pass over the line pairs every bracket.
class LineQuotes {
  public:
    LineQuotes(std::string_view message, size_t lineStart) {
        lineEnd_ = std::min(message.find('\n', lineStart), message.size());
        std::vector<size_t> open;
        for (size_t at = lineStart; at < lineEnd_; at += CharacterBytes(message, at)) {
            if (message.substr(at, kOpen.size()) == kOpen) {
                open.push_back(ends_.size());
                ends_.push_back({at, std::string_view::npos});
            } else if (message.substr(at, kClose.size()) == kClose) {
                closes_.push_back(at);
                if (!open.empty()) {
                    ends_[open.back()].second = at;
                    open.pop_back();
                }
            }
        }
        for (auto& [from, to] : ends_) {
            if (to == std::string_view::npos) {
                const auto first = std::upper_bound(closes_.begin(), closes_.end(), from);
                to = first == closes_.end() ? lineEnd_ : *first;
            }
        }
    }
    size_t LineEnd() const { return lineEnd_; }
    // The end of the quote that 「 at byte `open` of this line starts.
    size_t EndOf(size_t open) const {
        const auto found = std::lower_bound(
            ends_.begin(), ends_.end(), open,
            [](const std::pair<size_t, size_t>& quote, size_t at) { return quote.first < at; });
        return found->second;
    }

  private:
    size_t lineEnd_ = 0;
    std::vector<std::pair<size_t, size_t>> ends_; // each 「 and where its quote ends
    std::vector<size_t> closes_;
};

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
    std::optional<LineQuotes> line;
    while (i < message.size()) {
        const size_t open = message.find(kOpen, i);
        if (open == std::string_view::npos) {
            quotesFitted.append(message.substr(i));
            break;
        }
        const size_t inside = open + kOpen.size();
        quotesFitted.append(message.substr(i, inside - i));
        if (!line || open >= line->LineEnd()) {
            line.emplace(message, message.rfind('\n', open) + 1);
        }
        const size_t at = line->EndOf(open);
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
