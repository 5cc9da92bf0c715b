#include "NumText.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

namespace qve {

namespace {

constexpr int kSignificant = 15;
// Below this magnitude the exponent form is used; the panel and the project
// file then show 1E-05 instead of a long row of zeros that hides the digits.
constexpr int kSmallestPlainExponent = -4;

struct Decimal {
    bool negative = false;
    std::string digits; // significant digits, no trailing zeros, at least one
    int exponent = 0;   // value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1 is at 10^exponent
};

// Splits a scientific-format text from to_chars into sign, digits and exponent.
Decimal FromScientific(std::string_view s) {
    Decimal d;
    size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] != '.') {
            d.digits.push_back(s[i]);
        }
    }
    int exp = 0;
    std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    d.exponent = exp;
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

// Rounds |v| to 15 significant digits. When the shortest text that reads back as
// v has no more than 15 digits, those are the rounded digits already (every
// decimal of 15 digits survives the trip through a double), so the slower
// fixed-precision conversion is needed only for the rest.
Decimal ToDecimal(double v) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    std::string_view s(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    const size_t e = s.find('e');
    const size_t digitCount = e - (s[0] == '-') - (s.find('.') < e ? 1 : 0);
    if (digitCount > static_cast<size_t>(kSignificant)) {
        res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific,
                            kSignificant - 1);
        s = std::string_view(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
    }
    return FromScientific(s);
}

std::string Layout(double v, bool leadingZero) {
    if (v == 0 || std::isnan(v)) {
        return "0";
    }
    if (std::isinf(v)) {
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    }
    // Whole numbers below 10^15, the common case in both files, need no rounding.
    if (v > -1e15 && v < 1e15 && v == std::trunc(v)) {
        std::array<char, 24> buf{};
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<int64_t>(v));
        return std::string(buf.data(), res.ptr);
    }
    const Decimal d = ToDecimal(v);
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= kSignificant || d.exponent < kSmallestPlainExponent) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += d.exponent < 0 ? '-' : '+';
        const int mag = d.exponent < 0 ? -d.exponent : d.exponent;
        if (mag < 10) {
            out += '0';
        }
        out += std::to_string(mag);
        return out;
    }
    if (d.exponent < 0) {
        if (leadingZero) {
            out += '0';
        }
        out += '.';
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    const size_t intDigits = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() <= intDigits) {
        out += d.digits;
        out.append(intDigits - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, intDigits);
        out += '.';
        out.append(d.digits, intDigits);
    }
    return out;
}

bool IsIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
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

std::string NumText(double v) {
    return Layout(v, true);
}

std::string IntText(int v) {
    return std::to_string(v);
}

// The plain form of most values, optional blanks around [-]digits[.digits]: read
// straight from the text. Anything else goes the general way.
bool ParsePlain(std::string_view text, double& value) {
    size_t first = 0;
    while (first < text.size() && IsIgnored(text[first])) {
        ++first;
    }
    size_t last = first;
    bool digit = false;
    bool point = false;
    for (; last < text.size(); ++last) {
        const char c = text[last];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!(c == '-' && last == first)) {
            break;
        }
    }
    for (size_t i = last; i < text.size(); ++i) {
        if (!IsIgnored(text[i])) {
            return false;
        }
    }
    if (!digit) {
        return false;
    }
    const auto res = std::from_chars(text.data() + first, text.data() + last, value);
    return res.ec == std::errc{} && res.ptr == text.data() + last;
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

std::optional<int16_t> RoundInt(double v) {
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
    std::string body = Layout(v, false);
    if (body.empty() || body[0] != '-') {
        body.insert(body.begin(), ' ');
    }
    body.push_back(' ');
    return body;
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
