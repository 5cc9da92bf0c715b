// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumText.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace qve {

namespace {

constexpr int kSignificant = 15;
// Below this magnitude the exponent form is used; the panel and the project
// file then show 1E-05 instead of a long row of zeros that hides the digits.
constexpr int kSmallestPlainExponent = -4;

// Room for the longest text: a sign, 15 digits, a point, four zeros after it or
// an exponent of three digits.
using NumBuffer = std::array<char, kNumTextRoom>;

struct Decimal {
    bool negative = false;
    std::array<char, 20> digits{}; // significant digits, no trailing zeros, at least one
    size_t count = 0;
    int exponent = 0; // the first digit stands at 10^exponent
};

// Splits a scientific-format text from to_chars into sign, digits and exponent.
Decimal FromScientific(const char* first, const char* last) {
    Decimal d;
    const char* p = first;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < last && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits[d.count++] = *p;
        }
    }
    ++p; // 'e'
    if (p < last && *p == '+') {
        ++p;
    }
    std::from_chars(p, last, d.exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') {
        --d.count;
    }
    return d;
}

// Rounds |v| to 15 significant digits. When the shortest text that reads back as
// v has no more than 15 digits, those are the rounded digits already (every
// decimal of 15 digits survives the trip through a double), so the slower
// fixed-precision conversion is needed only for the rest.
Decimal ToDecimal(double v) {
    NumBuffer buf{};
    char* const end = buf.data() + buf.size();
    auto res = std::to_chars(buf.data(), end, v, std::chars_format::scientific);
    size_t digitCount = 0;
    for (const char* p = buf.data(); p < res.ptr && *p != 'e'; ++p) {
        digitCount += (*p >= '0' && *p <= '9');
    }
    // A subnormal value's shortest text may be shorter than its 15-digit rounding
    // (4.9E-324 reads back from 5E-324): it is written like every other value.
    if (digitCount > static_cast<size_t>(kSignificant) || std::fabs(v) < DBL_MIN) {
        res = std::to_chars(buf.data(), end, v, std::chars_format::scientific, kSignificant - 1);
    }
    return FromScientific(buf.data(), res.ptr);
}

// Writes the number text into buf and gives its length. leadingZero keeps the 0
// before the point of a magnitude below 1 (the panel and the model text); the
// project file drops it.
size_t Layout(char* const start, double v, bool leadingZero) {
    char* out = start;
    char* const limit = start + kNumTextRoom;
    if (v == 0 || std::isnan(v)) {
        *out = '0';
        return 1;
    }
    if (std::isinf(v)) {
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    }
    // Whole numbers below 10^15, the common case in both files, need no rounding.
    if (v > -1e15 && v < 1e15 && v == std::trunc(v)) {
        const auto res = std::to_chars(out, limit, static_cast<int64_t>(v));
        return static_cast<size_t>(res.ptr - out);
    }
    // Most other values have a short exact text in plain notation, such as 0.5
    // or -25.25: the shortest text that reads back as v is then the 15-digit
    // rounding already.
    if (v > -1e15 && v < 1e15 && (v <= -1e-4 || v >= 1e-4)) {
        const auto res = std::to_chars(out, limit, v);
        size_t significant = 0;
        bool leading = true;
        bool exponent = false;
        for (const char* p = out; p < res.ptr; ++p) {
            if (*p >= '1' && *p <= '9') {
                leading = false;
            }
            significant += !leading && *p >= '0' && *p <= '9';
            exponent |= *p == 'e';
        }
        if (res.ec == std::errc{} && !exponent &&
            significant <= static_cast<size_t>(kSignificant)) {
            char* const digits = out + (*out == '-');
            if (!leadingZero && digits[0] == '0' && digits[1] == '.') {
                std::memmove(digits, digits + 1, static_cast<size_t>(res.ptr - digits - 1));
                return static_cast<size_t>(res.ptr - out - 1);
            }
            return static_cast<size_t>(res.ptr - out);
        }
    }
    const Decimal d = ToDecimal(v);
    if (d.negative) {
        *out++ = '-';
    }
    auto put = [&out](const char* from, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            *out++ = from[i];
        }
    };
    if (d.exponent >= kSignificant || d.exponent < kSmallestPlainExponent) {
        *out++ = d.digits[0];
        if (d.count > 1) {
            *out++ = '.';
            put(d.digits.data() + 1, d.count - 1);
        }
        *out++ = 'E';
        *out++ = d.exponent < 0 ? '-' : '+';
        const int mag = d.exponent < 0 ? -d.exponent : d.exponent;
        if (mag < 10) {
            *out++ = '0';
        }
        out = std::to_chars(out, limit, mag).ptr;
    } else if (d.exponent < 0) {
        if (leadingZero) {
            *out++ = '0';
        }
        *out++ = '.';
        for (int i = -1; i > d.exponent; --i) {
            *out++ = '0';
        }
        put(d.digits.data(), d.count);
    } else {
        const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
        if (d.count <= intDigits) {
            put(d.digits.data(), d.count);
            for (size_t i = d.count; i < intDigits; ++i) {
                *out++ = '0';
            }
        } else {
            put(d.digits.data(), intDigits);
            *out++ = '.';
            put(d.digits.data() + intDigits, d.count - intDigits);
        }
    }
    return static_cast<size_t>(out - start);
}

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// &H and &O literals: values that fit 16 bits unsigned are read as 16-bit signed
// (&HFFFF is -1), larger ones as 32-bit signed. Digits that would push the value
// past 32 bits are not read.
double ParseRadix(const std::string& s, size_t i, int radix) {
    uint32_t value = 0;
    int count = 0;
    for (; i < s.size(); ++i) {
        const int digit = HexDigit(s[i]);
        if (digit < 0 || digit >= radix) {
            break;
        }
        const uint64_t next = static_cast<uint64_t>(value) * static_cast<uint64_t>(radix) +
                              static_cast<uint64_t>(digit);
        if (next > 0xFFFFFFFFull) {
            break;
        }
        value = static_cast<uint32_t>(next);
        ++count;
    }
    const bool shortForm = radix == 16 ? count <= 4 : value <= 0xFFFFu && count <= 6;
    if (shortForm) {
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    }
    return static_cast<int32_t>(value);
}

} // namespace

char* WriteNumText(char* out, double v) {
    return out + Layout(out, v, true);
}

char* WriteIntText(char* out, int v) {
    return std::to_chars(out, out + kNumTextRoom, v).ptr;
}

std::string NumText(double v) {
    NumBuffer buf;
    return std::string(buf.data(), Layout(buf.data(), v, true));
}

std::string IntText(int v) {
    std::string out;
    AppendIntText(out, v);
    return out;
}

void AppendIntText(std::string& out, int v) {
    char buf[12];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(res.ptr - buf));
}

// The plain form of most values, optional blanks around [-]digits[.digits]: a
// whole number of up to 15 digits is read straight from the text, anything else
// of this form by from_chars. Any other form goes the general way.
bool ParsePlain(std::string_view text, double& value) {
    if (const auto whole = ReadWhole(text, kNumTextWhole); whole && whole->length == text.size()) {
        value = whole->value;
        return true;
    }
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && IsIgnored(*p)) {
        ++p;
    }
    const char* const first = p;
    const bool negative = p < end && *p == '-';
    p += negative;
    while (p < end && *p >= '0' && *p <= '9') {
        ++p;
    }
    bool fraction = false;
    if (p < end && *p == '.') {
        fraction = true;
        ++p;
        while (p < end && *p >= '0' && *p <= '9') {
            ++p;
        }
    }
    const char* const last = p;
    while (p < end && IsIgnored(*p)) {
        ++p;
    }
    if (p != end || last - first - negative - fraction <= 0) {
        return false; // more text after the number, or no digit at all
    }
    const auto res = std::from_chars(first, last, value);
    return res.ec == std::errc{} && res.ptr == last;
}

bool LeadsWithNumber(std::string_view text) {
    // The first four characters that ParseNum does not ignore decide.
    char head[4] = {};
    size_t n = 0;
    for (size_t i = 0; i < text.size() && n < std::size(head); ++i) {
        if (!IsIgnored(text[i])) {
            head[n++] = text[i];
        }
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (head[0] == '&') {
        const int radix = head[1] == 'H' || head[1] == 'h'   ? 16
                          : head[1] == 'O' || head[1] == 'o' ? 8
                                                             : 0;
        return radix != 0 && HexDigit(head[2]) >= 0 && HexDigit(head[2]) < radix;
    }
    const size_t i = head[0] == '+' || head[0] == '-' ? 1 : 0;
    return digit(head[i]) || (head[i] == '.' && digit(head[i + 1]));
}

namespace {

// One number and nothing else; typed: with blanks around it and a plus sign
// allowed, as a person types it.
bool IsNumberShape(std::string_view text, bool typed) {
    size_t i = 0;
    const size_t n = text.size();
    const auto blank = [&](size_t at) { return typed && (text[at] == ' ' || text[at] == '\t'); };
    const auto digit = [&](size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    const auto digitsFrom = [&](size_t& at) {
        const size_t start = at;
        while (at < n && digit(at)) {
            ++at;
        }
        return at - start;
    };
    while (i < n && blank(i)) {
        ++i;
    }
    if (i < n && ((typed && text[i] == '+') || text[i] == '-')) {
        ++i;
    }
    size_t digits = digitsFrom(i);
    if (i < n && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digitsFrom(i) == 0) {
            return false;
        }
    }
    while (i < n && blank(i)) {
        ++i;
    }
    return i == n;
}

} // namespace

bool IsNumberText(std::string_view text) {
    return IsNumberShape(text, true);
}

bool IsWrittenNumber(std::string_view text) {
    return IsNumberShape(text, false);
}

namespace {

// The ASCII form of a character typed in full width (UTF-8, at text[i]), and
// how many bytes it takes; 0 when it is none of the number's characters.
size_t FullWidthAscii(std::string_view text, size_t i, char& ascii) {
    const auto byte = [&](size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    if (byte(0) == 0xEF && byte(1) == 0xBC) { // U+FF00..U+FF3F
        const unsigned c = byte(2);
        if (c >= 0x90 && c <= 0x99) {
            ascii = static_cast<char>('0' + (c - 0x90));
            return 3;
        }
        switch (c) {
        case 0x8B:
            ascii = '+';
            return 3;
        case 0x8D:
            ascii = '-';
            return 3;
        case 0x8E:
            ascii = '.';
            return 3;
        case 0xA5:
            ascii = 'E';
            return 3;
        default:
            return 0;
        }
    }
    if (byte(0) == 0xEF && byte(1) == 0xBD && byte(2) == 0x85) { // U+FF45 'ｅ'
        ascii = 'e';
        return 3;
    }
    if (byte(0) == 0xE2 && byte(1) == 0x88 && byte(2) == 0x92) { // U+2212 minus sign
        ascii = '-';
        return 3;
    }
    if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) { // U+3000 ideographic space
        ascii = ' ';
        return 3;
    }
    return 0;
}

} // namespace

TypedNum ParseTypedNum(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        const size_t width = FullWidthAscii(text, i, c);
        ascii.push_back(c);
        i += width == 0 ? 1 : width;
    }
    const size_t first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    if (!IsNumberText(ascii)) {
        return {0, TypedNumProblem::NotANumber};
    }
    const double value = ParseNum(ascii);
    // ParseNum gives the largest double for a number too large and 0 for one
    // too small, which would quietly store another value than the one typed
    // (a range of 1e400 kept as 1.79769313486232E+308, 1e-400 as no range at
    // all). Only those two results can stand for such a number.
    if (value == 0 || std::fabs(value) == DBL_MAX) {
        const size_t sign = ascii[first] == '+' || ascii[first] == '-' ? 1 : 0;
        const char* const digits = ascii.data() + first + sign;
        const char* const end = ascii.data() + ascii.find_last_not_of(" \t") + 1;
        double exact = 0;
        if (std::from_chars(digits, end, exact).ec == std::errc::result_out_of_range) {
            return {0, TypedNumProblem::OutOfRange};
        }
    }
    return {value, TypedNumProblem::None};
}

double ParseNum(std::string_view text) {
    if (double plain = 0; ParsePlain(text, plain)) {
        return plain;
    }
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (!IsIgnored(c)) {
            s.push_back(c);
        }
    }
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') {
            return ParseRadix(s, 2, 16);
        }
        if (s[1] == 'O' || s[1] == 'o') {
            return ParseRadix(s, 2, 8);
        }
        return 0;
    }
    // Collect the longest prefix that forms a number, in a normalised form that
    // from_chars reads: sign, digits, one point, digits, e, sign, digits.
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') {
            num.push_back('-');
        }
        ++i;
    }
    std::string mantissa;
    bool seenPoint = false;
    int intSignificant = 0; // significant digits before the point
    int leadingFractionZeros = 0;
    bool seenNonZero = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            mantissa.push_back(c);
            if (c != '0') {
                seenNonZero = true;
            }
            if (!seenPoint && seenNonZero) {
                ++intSignificant;
            } else if (seenPoint && !seenNonZero) {
                ++leadingFractionZeros;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            mantissa.push_back('.');
        } else {
            break;
        }
    }
    if (mantissa.empty() || mantissa == ".") {
        return 0;
    }
    num += mantissa;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        bool negExp = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negExp = s[j] == '-';
            ++j;
        }
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) {
                // Far beyond the double range either way; capping keeps the text short.
                if (exponent < 100000) {
                    exponent = exponent * 10 + (s[j] - '0');
                }
            }
            if (negExp) {
                exponent = -exponent;
            }
            num += 'e';
            num += std::to_string(exponent);
        }
    }
    double value = 0;
    const char* first = num.data();
    if (*first == '-') {
        ++first;
    }
    const auto res = std::from_chars(first, num.data() + num.size(), value);
    const bool negative = num[0] == '-';
    if (res.ec == std::errc::result_out_of_range) {
        const long magnitude =
            (intSignificant > 0 ? intSignificant : -leadingFractionZeros) + exponent;
        value = magnitude > 0 ? DBL_MAX : 0.0;
    } else if (res.ec != std::errc{}) {
        value = 0;
    }
    return negative ? -value : value;
}

std::optional<int16_t> RoundFraction(double v) {
    if (std::isnan(v)) {
        return std::nullopt;
    }
    double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) {
        r += 1.0;
    }
    if (r < -32768.0 || r > 32767.0) {
        return std::nullopt;
    }
    return static_cast<int16_t>(r);
}

std::string PrintNum(double v) {
    std::string out;
    AppendPrintNum(out, v);
    return out;
}

void AppendPrintNum(std::string& out, double v) {
    NumBuffer buf;
    const size_t n = Layout(buf.data(), v, false);
    if (buf[0] != '-') {
        out.push_back(' ');
    }
    out.append(buf.data(), n);
    out.push_back(' ');
}

std::string HexText(uint32_t v) {
    std::array<char, 16> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, 16);
    std::string out(buf.data(), res.ptr);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

} // namespace qve
