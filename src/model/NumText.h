// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between numbers and text shared by the panel and both files.
// None of them reads the process locale: the decimal point is always '.'.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qve {

// General text of a double: at most 15 significant digits, no trailing zeros,
// "0" for zero, exponent form for integer parts of more than 15 digits
// (1E+15) and for magnitudes below 1E-04 (1E-05, -2.5E-07).
std::string NumText(double v);
// The same text written at out, which must have room for kNumTextRoom chars;
// gives the end of what was written.
inline constexpr size_t kNumTextRoom = 40;
char* WriteNumText(char* out, double v);
// Decimal digits with a leading minus sign for negative values.
std::string IntText(int v);
void AppendIntText(std::string& out, int v);
char* WriteIntText(char* out, int v); // room as for WriteNumText
// True when ParseNum finds a number at the start of text (blanks ignored as it
// ignores them): a sign, then a digit or a point and a digit, or "&H"/"&O" and a
// digit of that base. A text for which it is false reads as 0 only because it
// holds no number at all.
bool LeadsWithNumber(std::string_view text);
// Leading number of a text; 0 when the text does not start with one. Blanks,
// tabs and line feeds are ignored wherever they stand. Never fails; a value
// beyond the double range reads as the largest finite double of its sign.
double ParseNum(std::string_view text);
// True when text is one number and nothing else: blanks (spaces, tabs) around an
// optional sign, digits with an optional decimal point ("12", "-0.5", ".5",
// "5.") and an optional exponent ("1e3", "2.5E-2"). Empty or blank text is no
// number.
bool IsNumberText(std::string_view text);
// A number as the model text writes one: IsNumberText's form without blanks
// around it and without a plus sign ("-0.5", "1E+15", "2.5E-07").
bool IsWrittenNumber(std::string_view text);
// What a typed text is when it has no value.
enum class TypedNumProblem : uint8_t {
    None,
    NotANumber,
    // A number whose digits are not all zero that a double cannot hold: it
    // would read as the largest double ("1e400") or as 0 ("1e-400").
    OutOfRange,
};
struct TypedNum {
    double value = 0;
    TypedNumProblem problem = TypedNumProblem::None;
    explicit operator bool() const { return problem == TypedNumProblem::None; }
};
// What a person typed into a number box (UTF-8), read strictly: the value of a
// number as IsNumberText takes it, 0 for a box that is empty or blank, and no
// value for anything else ("0-30", "12abc", "1,5", "0x10") or for a number
// beyond the range of a double. Digits, signs, the point, the exponent letter
// and blanks typed in full width by a Japanese input method ("－３０",
// "１２．５") read as their ASCII forms, and so does the minus sign U+2212.
[[nodiscard]] TypedNum ParseTypedNum(std::string_view text);
// RoundInt for a value that is not a whole number in range.
[[nodiscard]] std::optional<int16_t> RoundFraction(double v);
// Nearest integer, ties to even; no value when it lies outside -32768..32767.
// Inline for the whole numbers in range that make up most of a project file:
// the conversion truncates (defined inside the range) and gives v back.
[[nodiscard]] inline std::optional<int16_t> RoundInt(double v) {
    if (v >= -32768.0 && v <= 32767.0) {
        const auto whole = static_cast<int16_t>(v);
        if (static_cast<double>(whole) == v) {
            return whole;
        }
    }
    return RoundFraction(v);
}
// Where a whole number is read: an optional minus sign and decimal digits, with
// the blanks the place allows around them. A run of more digits than maxDigits,
// or a value outside least..most, is not read here (a caller then takes the
// general way or refuses).
struct WholeForm {
    enum class Blanks : uint8_t {
        None,
        SpacesTabs,
        SpacesTabsLineFeeds,
    };
    Blanks blanks = Blanks::None;
    int maxDigits = 15; // every integer of up to 15 digits is a double exactly
    int64_t least = -999'999'999'999'999;
    int64_t most = 999'999'999'999'999;
};

// ParseNum's whole numbers: blanks, tabs and line feeds around them.
inline constexpr WholeForm kNumTextWhole{WholeForm::Blanks::SpacesTabsLineFeeds};
// A project file line holding a whole number (" 480 ", "-1 "): blanks and tabs
// around it; the line end after it is the project reader's to find.
inline constexpr WholeForm kProjectLineWhole{WholeForm::Blanks::SpacesTabs};
// A key step of the model text as the export writes it ("5", "-32768"): no
// blanks, and only what fits 16 bits.
inline constexpr WholeForm kKeyStepWhole{WholeForm::Blanks::None, 5, -32768, 32767};

struct WholeNumber {
    double value = 0;  // -0 for "-0", as the general parse gives it
    size_t length = 0; // bytes read: blanks, sign, digits and the blanks after them
};

// The whole number that text starts with, in the given form; no value when text
// does not start with one. What follows it is for the caller to judge. Inline:
// it reads most lines of a project file and the key steps of a model text.
[[nodiscard]] inline std::optional<WholeNumber> ReadWhole(std::string_view text,
                                                          const WholeForm& form) {
    const auto blank = [&form](char c) {
        return form.blanks != WholeForm::Blanks::None &&
               (c == ' ' || c == '\t' ||
                (c == '\n' && form.blanks == WholeForm::Blanks::SpacesTabsLineFeeds));
    };
    const char* const start = text.data();
    const char* const end = start + text.size();
    const char* p = start;
    while (p < end && blank(*p)) {
        ++p;
    }
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* const digits = p;
    uint64_t whole = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < form.maxDigits) {
        whole = whole * 10 + static_cast<uint64_t>(*p - '0');
        ++p;
    }
    if (p == digits || (p < end && *p >= '0' && *p <= '9')) {
        return std::nullopt;
    }
    // A form narrower than its digits reach: the key step's 16 bits.
    if (form.least != WholeForm{}.least || form.most != WholeForm{}.most) {
        const int64_t value = negative ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
        if (value < form.least || value > form.most) {
            return std::nullopt;
        }
    }
    while (p < end && blank(*p)) {
        ++p;
    }
    return WholeNumber{negative ? -static_cast<double>(whole) : static_cast<double>(whole),
                       static_cast<size_t>(p - start)};
}
// The value of a hexadecimal digit (either case), -1 for any other character.
constexpr int HexDigit(char c) {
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
// Project file form: a blank before a non-negative number, no leading zero
// before the point, and one trailing blank (" .15 ", "-1 ", " 10 ").
std::string PrintNum(double v);
void AppendPrintNum(std::string& out, double v);
// Upper-case hexadecimal digits without leading zeros (255 -> "FF").
std::string HexText(uint32_t v);

} // namespace qve
