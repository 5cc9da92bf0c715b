// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelTextGrammar.h"

#include "io/ModelText.h"

#include "model/MapGeometry.h"
#include "model/NumText.h"

namespace qve {

namespace {

// ParseVariableLine compares a whole line with this exact text. Any other spelling of a Dummy line
// goes through the general grammar, which refuses the name Dummy as reserved.
constexpr std::string_view kDummyVariable = "Dummy(default=0,min=0,max=0,step=0)";
// Every key line must carry this head right after "K:". ParseKeyHead compares it byte for byte.
constexpr std::string_view kDummyKey = "Dummy(step=0)";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A value starting with a digit, '-' or '.' always goes to ParseNumber, never to the name check,
// so "-x" is refused as a number.
bool StartsNumber(char c) {
    return IsDigit(c) || c == '-' || c == '.';
}

// On refusal, out is left as it was; it is written only after the token has been checked.
Refusal<LineError> ParseNumber(std::string_view token, double& out) {
    if (!IsWrittenNumber(token)) {
        return LineError{ImportProblem::BadNumber, token};
    }
    out = ParseNum(token);
    return std::nullopt;
}

// A key step: as the export writes it, read in one pass; any other form of a
// number goes the general way and must be a whole number in range.
Refusal<LineError> ParseKeyStep(std::string_view token, int16_t& out) {
    // The fast read counts only when it consumes the whole token. A token it reads only a prefix
    // of, such as "1.5", falls through to the general path.
    if (const auto plain = ReadWhole(token, kKeyStepWhole);
        plain && plain->length == token.size()) {
        out = static_cast<int16_t>(plain->value);
        return std::nullopt;
    }
    double value = 0;
    if (auto err = ParseNumber(token, value)) {
        return err;
    }
    // An empty result, or a rounded value that differs from the number, is refused: "2.0" is taken
    // as 2, and "2.5" is refused.
    const auto whole = RoundInt(value);
    if (!whole || *whole != value) {
        return LineError{ImportProblem::KeyStepOutOfRange, token};
    }
    out = *whole;
    return std::nullopt;
}

// angle=V or power=V: a number or a name.
Refusal<LineError> ParseValue(std::string_view token, ChipValue& out) {
    // An empty value starts no number and is no name, so "angle=" is refused with BadName.
    if (!token.empty() && StartsNumber(token[0])) {
        if (auto err = ParseNumber(token, out.number)) {
            return err;
        }
    } else if (!IsName(token)) {
        return LineError{ImportProblem::BadName, token};
    } else {
        out.name = token;
    }
    // This is reached only when the value has read, so a refused value leaves target not present.
    out.present = true;
    return std::nullopt;
}

// The parameters after a chip's kind, into chip, up to the first wrong one.
Refusal<LineError> ParseParameters(std::string_view line, std::string_view params, ChipLine& chip) {
    std::string_view rest = params;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view param = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // In "angle=1," the split leaves rest empty after a comma was found. Without this check
        // the loop would end and accept the line.
        if (comma != std::string_view::npos && rest.empty()) {
            return LineError{ImportProblem::BadChipLine, line}; // a trailing comma
        }
        // An empty piece comes from ",," or a leading comma.
        if (param.empty()) {
            return LineError{ImportProblem::BadChipLine, line};
        }
        const size_t eq = param.find('=');
        const std::string_view name = param.substr(0, eq);
        // The name is checked before the '=': "speed" is refused as UnknownParameter, while
        // "angle" with no '=' is refused as BadChipLine.
        if (name != "angle" && name != "power" && name != "color") {
            return LineError{ImportProblem::UnknownParameter, param};
        }
        if (eq == std::string_view::npos) {
            return LineError{ImportProblem::BadChipLine, line};
        }
        const std::string_view value = param.substr(eq + 1);
        if (name != "color") {
            ChipValue& target = name == "angle" ? chip.angle : chip.power;
            if (target.present) {
                return LineError{ImportProblem::DuplicateParameter, name};
            }
            if (auto err = ParseValue(value, target)) {
                return err;
            }
            // This becomes true when power is read while angle is still absent, and once true it
            // stays true. "power=1,angle=2" sets it; "angle=2,power=1" does not. Each parameter is
            // stored as it reads, so a refusal keeps the earlier ones in chip.
            chip.powerFirst = chip.powerFirst || (!chip.angle.present && name == "power");
        } else {
            if (chip.hasColor) {
                return LineError{ImportProblem::DuplicateParameter, name};
            }
            const auto color = ParseColor(value);
            if (!color) {
                return LineError{ImportProblem::BadColor, value};
            }
            chip.hasColor = true;
            chip.color = *color;
        }
    }
    return std::nullopt;
}

} // namespace

bool IsName(std::string_view s) {
    if (s.empty() || IsDigit(s[0])) {
        return false;
    }
    for (char c : s) {
        if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    return true;
}

Refusal<LineError> ParseVariableLine(std::string_view line, VariableLine& v) {
    // The struct is reset so that no field from an earlier line carries over into a refused one.
    v = VariableLine{};
    if (line == kDummyVariable) {
        v.dummy = true;
        v.name = "Dummy";
        return std::nullopt;
    }
    const size_t open = line.find('(');
    // On an empty line find fails first, so back() is never reached.
    if (open == std::string_view::npos || line.back() != ')') {
        return LineError{ImportProblem::BadVariableLine, line};
    }
    v.name = line.substr(0, open);
    if (!IsName(v.name)) {
        return LineError{ImportProblem::BadName, v.name};
    }
    if (v.name == "Dummy") {
        return LineError{ImportProblem::ReservedName, v.name};
    }
    // rest is the text between the first '(' and the final ')'.
    std::string_view rest = line.substr(open + 1, line.size() - open - 2);
    double* const fields[] = {&v.def, &v.min, &v.max, &v.step};
    // The leading commas in these labels fix both the order of the fields and their separators.
    const std::string_view labels[] = {"default=", ",min=", ",max=", ",step="};
    for (size_t f = 0; f < 4; ++f) {
        if (rest.substr(0, labels[f].size()) != labels[f]) {
            return LineError{ImportProblem::BadVariableLine, line};
        }
        rest.remove_prefix(labels[f].size());
        // The first three numbers end at the next comma, and step takes the rest. For
        // "v(default=1,min=0,max=2,step=0.5)", default reads "1", then rest starts ",min=0" and
        // matches the next label.
        const size_t end = f < 3 ? rest.find(',') : rest.size();
        if (end == std::string_view::npos) {
            return LineError{ImportProblem::BadVariableLine, line};
        }
        if (auto err = ParseNumber(rest.substr(0, end), *fields[f])) {
            return err;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

Refusal<LineError> ParseKeyHead(std::string_view line, KeyLineHead& head) {
    // The size check guards line[1], and substr(2, ...) is valid once the size is at least 2. The
    // key is the single digit in front of the ':'.
    if (line.size() < 2 || !IsDigit(line[0]) || line[1] != ':' ||
        line.substr(2, kDummyKey.size()) != kDummyKey) {
        return LineError{ImportProblem::BadKeyLine, line};
    }
    // For "3:Dummy(step=0),a1(step=2)", key is 3 and entries is ",a1(step=2)".
    head = KeyLineHead{line[0] - '0', line.substr(2 + kDummyKey.size())};
    return std::nullopt;
}

Refusal<LineError> ParseKeyEntry(std::string_view& entries, KeyEntry& entry) {
    const size_t open = entries.find('(');
    const size_t close = entries.find(')', open);
    // The precondition of non-empty entries guards entries[0]. If '(' is missing, find(')', npos)
    // also gives npos.
    if (entries[0] != ',' || open == std::string_view::npos || close == std::string_view::npos ||
        entries.substr(open + 1, 5) != "step=") {
        return LineError{ImportProblem::BadKeyLine, entries};
    }
    entry.name = entries.substr(1, open - 1);
    // For ",a1(step=2),p3(step=-1)", name is "a1", step is "2", and entries becomes
    // ",p3(step=-1)". The entry is dropped before its name is checked.
    const std::string_view step = entries.substr(open + 6, close - open - 6);
    entries.remove_prefix(close + 1);
    if (!IsName(entry.name)) {
        return LineError{ImportProblem::BadName, entry.name};
    }
    return ParseKeyStep(step, entry.step);
}

Refusal<LineError> ParseChipLine(std::string_view line, ChipLine& chip) {
    chip = ChipLine{};
    if (line.empty() || line.back() != '{') {
        return LineError{ImportProblem::BadChipLine, line};
    }
    // Trimming lets blanks stand between the ')' and the '{'.
    const std::string_view head = TrimBlanks(line.substr(0, line.size() - 1));
    const size_t open = head.find('(');
    if (open == std::string_view::npos || head.back() != ')') {
        return LineError{ImportProblem::BadChipLine, line};
    }
    std::string_view kind = head.substr(0, open);
    const std::string_view params = head.substr(open + 1, head.size() - open - 2);
    if (kind.size() >= 2 && kind[1] == ':') {
        const std::string_view dirs = "EWSN";
        const size_t d = dirs.find(kind[0]);
        if (d == std::string_view::npos) {
            return LineError{ImportProblem::BadDirection, kind.substr(0, 1)};
        }
        // vec is the letter's position in "EWSN": E gives 0 and N gives 3.
        chip.vec = static_cast<int16_t>(d);
        chip.hasDirection = true;
        kind.remove_prefix(2);
    }
    if (kind == "Core") {
        // "E:Core()" and "Core(angle=1)" are both refused here.
        if (chip.hasDirection || !params.empty()) {
            return LineError{ImportProblem::CoreParameters, line};
        }
        chip.core = true;
        chip.type = kTypeCore;
        return std::nullopt;
    }
    if (!chip.hasDirection) {
        return LineError{ImportProblem::BadChipLine, line};
    }
    bool known = false;
    for (int16_t t = kTypeChip; t <= kTypeRudderf; ++t) {
        const std::string_view keyword = KindKeyword(t);
        // Each keyword is compared without its last character, and the first matching type wins.
        if (kind == keyword.substr(0, keyword.size() - 1)) {
            chip.type = t;
            known = true;
            break;
        }
    }
    if (!known) {
        return LineError{ImportProblem::UnknownKind, kind};
    }
    // Parameters are read only once the kind is known.
    return ParseParameters(line, params, chip);
}

std::optional<double> ParseColor(std::string_view token) {
    // The length limit allows '#' plus one to six hexadecimal digits.
    if (token.size() < 2 || token.size() > 7 || token[0] != '#') {
        return std::nullopt;
    }
    uint32_t rgb = 0;
    for (char c : token.substr(1)) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb * 16 + static_cast<uint32_t>(digit);
    }
    // "#FF0000" reads as 0xFF0000, which is stored as 255, red only. A short "#F" reads as 15 in
    // text order, which is stored as 15 * 65536.
    return static_cast<double>(ColorInStoredOrder(rgb));
}

} // namespace qve
