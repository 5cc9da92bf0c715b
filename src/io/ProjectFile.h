// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.qve): a dump of the 961 chip records of the map, one number
// per line, headed by the version. Writing builds the whole text in memory;
// reading parses the whole text into a separate map and checks it, so a damaged
// file never reaches the editor's map.
#include "io/FileAccess.h"
#include "model/ChipStat.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace qve {

// The whole project file: the version line, then one block per map cell 0..960,
// every line a PrintNum number followed by CR LF. Markers are written as they are.
std::string ProjectText(const ChipMap& map, double version);

// Why a project file was refused.
enum class ReadProblem {
    CannotOpen,      // the file could not be opened (file says why)
    ReadFailed,      // reading stopped at a line of a file that opened (file says why)
    LineTooLong,     // a line longer than any project file holds
    NotProjectFile,  // the first line is no number: another kind of file
    VersionMismatch, // the first value is not the version
    EndOfFile,       // the file ends before the last value
    OutOfRange16,    // a value that must be a 16-bit integer rounds outside -32768..32767
    BadType,         // a type code that is negative or 8
    BadMother,       // a parent outside -1..960
    BadChildNum,     // a highest slot index below -1
    BadChildIndex,   // a used link slot naming a cell outside 0..960
    BadDirection,    // a used link slot with a direction outside 0..3
};

struct ReadError {
    ReadProblem problem = ReadProblem::CannotOpen;
    int line = 0;      // 1-based line of the offending value; 0 for CannotOpen
    std::string value; // the offending line as read (printable ASCII only)
    FileResult file;   // CannotOpen and ReadFailed: the open's or the read's failure
    bool isVersionMismatch() const { return problem == ReadProblem::VersionMismatch; }

    // The file could not be opened.
    static ReadError CannotOpenFile(FileResult why) {
        return {ReadProblem::CannotOpen, 0, {}, std::move(why)};
    }
    // The file opened, and reading line `line` failed.
    static ReadError ReadFailedAt(int line, FileResult why) {
        return {ReadProblem::ReadFailed, line, {}, std::move(why)};
    }
    // What is wrong with the value read at `line`.
    static ReadError At(ReadProblem problem, int line, std::string value) {
        return {problem, line, std::move(value), {}};
    }
};

// A map read in full, or why the file was refused.
using ReadResult = std::variant<std::unique_ptr<ChipMap>, ReadError>;

// The map cell whose record holds line `line` (1-based) of ProjectText(map);
// -1 for the version line and for lines beyond the last record.
int CellOfLine(const ChipMap& map, int line);

// Parses a project file's bytes. Lines end in CR LF or LF alone; lines after the
// last record are ignored. Attach markers come back as empty cells.
ReadResult ParseProject(std::string_view text, double version);
// Reads the named file as far as its last record and parses it.
ReadResult ReadProjectFile(const std::string& path, double version);
// The same for a plain file open for reading at fd, which the caller keeps and
// closes. Whatever ProjectText writes reads back, however large: nothing is
// held but the map, and nothing after the last record is read.
ReadResult ReadProjectOpenFile(int fd, double version);

} // namespace qve
