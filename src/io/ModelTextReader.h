// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a Quorvel model text in the shape the export writes, with the freedom a
// person editing it by hand takes (line endings, indentation, blank lines, order
// of variables, key entries and parameters, other variable names), and places its
// chips on the map. Anything else is refused with the line and what was expected.
//
// Where the chips go: a variable named after a cell (a481, p449) reserves that
// cell, and the first chip that uses it goes there; the root is cell 480; every
// other chip goes beside its parent on its side, else to the free cell nearest
// its parent. A core inside the tree (a pasted copy of the core) first takes a
// cell reserved by variables that no chip line names, as its own range leaves
// one. A reserved cell that no chip takes keeps its variables' values, as the
// export found them in an unreachable or empty record or in the core.
#include "io/FileAccess.h"
#include "model/ChipStat.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qve {

// Why a model text was refused.
enum class ImportProblem {
    CannotOpen,         // the file could not be opened (file says why)
    ReadFailed,         // reading stopped at a line of a file that opened (file says why)
    ExpectedSection,    // a section header was expected (value: the header)
    ExpectedClose,      // "}" was expected (value: the line found)
    BadVariableLine,    // not NAME(default=N,min=N,max=N,step=N)
    BadName,            // not letters, digits and _ without a leading digit
    ReservedName,       // Dummy used as a variable's name
    DuplicateVariable,  // a variable defined twice
    BadNumber,          // not a number as the export writes one
    BadKeyLine,         // not K:Dummy(step=0) followed by ,NAME(step=S)
    DuplicateKey,       // a key line for the same key twice
    DuplicateKeyEntry,  // the same variable twice in one key line
    KeyStepOutOfRange,  // a key step that is not a whole number in -32768..32767
    UndefinedVariable,  // a name that no variable line defines
    BadChipLine,        // not D:KIND(PARAMS){, Core(){ or }
    BadDirection,       // a direction other than E, W, S, N
    UnknownKind,        // a kind that does not exist
    UnknownParameter,   // a parameter other than angle, color, power
    DuplicateParameter, // the same parameter twice in one chip line
    BadColor,           // not # and one to six hexadecimal digits
    CoreParameters,     // Core( with parameters or a direction
    BadRoot,            // the root block is neither Core(){ nor E:KIND(...){
    SecondRoot,         // a second block at the top of the body
    NoRoot,             // the body holds no block
    UnclosedBlock,      // a block still open where the body ends (line: its opening)
    ScriptNotEmpty,     // a line inside the script section
    NoRoomForChip,      // every free cell is taken or reserved
    TextAfterEnd,       // a line after the script section
    UnexpectedEnd,      // the file ends inside a section or before one
    LineTooLong,        // a line longer than LineReader::kMaxLine
};

struct ImportError {
    ImportProblem problem = ImportProblem::UnexpectedEnd;
    int line = 0;         // 1-based line of the problem
    std::string value;    // the offending text (printable ASCII only)
    std::string expected; // ExpectedSection: the header that was expected
    FileResult file;      // CannotOpen and ReadFailed: the open's or the read's failure

    static ImportError CannotOpenFile(FileResult why) {
        return {ImportProblem::CannotOpen, 0, {}, {}, std::move(why)};
    }
    static ImportError ReadFailedAt(int line, FileResult why) {
        return {ImportProblem::ReadFailed, line, {}, {}, std::move(why)};
    }
};

// A variable whose values reach no chip: no chip line names it, and it is named
// after no cell (its values are dropped) or after a cell that holds no chip (the
// values stay in that cell's record, where the next export finds them again).
struct ImportWarning {
    int line = 0; // where the variable is defined
    std::string name;
    int16_t keptIn = -1; // the cell without a chip that keeps its values; -1: dropped
};

struct ImportedModel {
    std::unique_ptr<ChipMap> map; // with the attach markers around the core
    std::vector<ImportWarning> warnings;
    // The line of the chip block placed in each cell; 0 for a cell without one.
    std::array<int, kMapCells> chipLines{};
};

using ImportResult = std::variant<ImportedModel, ImportError>;

// A model text of the full map is well under a megabyte; a file many times that
// size is no model text this editor writes, and is refused before it is read.
inline constexpr size_t kMaxModelText = 16u << 20;

ImportResult ImportModelText(std::string_view text);

} // namespace qve
