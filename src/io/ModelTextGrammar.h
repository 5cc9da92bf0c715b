// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line grammars of the model text: a variable line, a key line (its head,
// then entry by entry) and a chip line, each read into a plain struct from the
// line alone. What a line means beyond itself (which names are defined, which
// key came before, where a chip goes) is the reader's (ModelTextReader.cpp).
//
// Each grammar hands up what is wrong as the reader's own steps do: a
// Refusal, empty when the line reads, and the line's fields in a struct the
// caller gives, filled up to the first thing wrong.
#include "io/ModelTextReader.h" // ImportProblem
#include "io/Refusal.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qve {

// The first thing wrong in a line, and the text it is about.
struct LineError {
    ImportProblem problem = ImportProblem::BadChipLine;
    std::string_view value;
};

// s without the blanks and tabs around it. Inline: every line of the text and
// every chip line's head pass through it.
inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}
// Letters, digits and _, not starting with a digit.
bool IsName(std::string_view s);

// NAME(default=N,min=N,max=N,step=N), or the line of the Dummy variable.
struct VariableLine {
    bool dummy = false; // exactly Dummy(default=0,min=0,max=0,step=0)
    std::string_view name;
    double def = 0;
    double min = 0;
    double max = 0;
    double step = 0;
};
Refusal<LineError> ParseVariableLine(std::string_view line, VariableLine& variable);

// A key line, K:Dummy(step=0) followed by ,NAME(step=S) entries with S a whole
// number that fits 16 bits, is read in steps, so that a reader can check each
// entry's name before the next entry is read: the key and the entries' text,
// then one entry at a time.
struct KeyLineHead {
    int key = 0; // 0..9
    std::string_view entries;
};
Refusal<LineError> ParseKeyHead(std::string_view line, KeyLineHead& head);
struct KeyEntry {
    std::string_view name;
    int16_t step = 0;
};
// The entry at the front of entries (not empty) into entry, which it then drops
// from entries.
Refusal<LineError> ParseKeyEntry(std::string_view& entries, KeyEntry& entry);

// angle=V or power=V: a number, or a variable's name.
struct ChipValue {
    bool present = false;
    double number = 0;
    std::string_view name; // empty for a number
};
// D:KIND(PARAMS){ or Core(){
struct ChipLine {
    bool core = false;
    int16_t type = 0;
    int16_t vec = 0;
    bool hasDirection = false;
    ChipValue angle;
    ChipValue power;
    bool powerFirst = false; // power= stands before angle= in the line
    bool hasColor = false;
    double color = -1; // the stored colour
};
// Refused, chip still holds the parameters before the first thing wrong,
// whose names a reader checks first, as for a key line.
Refusal<LineError> ParseChipLine(std::string_view line, ChipLine& chip);

// #RRGGBB with one to six hexadecimal digits, red first, as the stored colour
// (red + 256 * green + 65536 * blue).
std::optional<double> ParseColor(std::string_view token);

} // namespace qve
