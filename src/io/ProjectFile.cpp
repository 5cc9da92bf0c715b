// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProjectFile.h"

#include "model/NumText.h"

#include "io/FileAccess.h"
#include "io/LineReader.h"
#include "io/Refusal.h"
#include "io/ShownText.h"

#include <algorithm>

namespace qve {

namespace {

void PutLine(std::string& out, double v) {
    AppendPrintNum(out, v);
    out += "\r\n";
}

// Hands out the file's values one line at a time and remembers where it is, so
// an error can name the line.
class ValueReader {
  public:
    explicit ValueReader(LineReader& lines) : lines_(lines) {}

    Refusal<ReadError> Double(double& out) {
        if (TakeWhole(out)) {
            return std::nullopt;
        }
        std::string_view line;
        switch (lines_.Next(line)) {
        case LineReader::Status::Line:
            current_ = line;
            out = ParseNum(line);
            return std::nullopt;
        case LineReader::Status::End:
            return Error(ReadProblem::EndOfFile);
        case LineReader::Status::TooLong:
            return Error(ReadProblem::LineTooLong);
        case LineReader::Status::Failed:
            break;
        }
        return ReadError::ReadFailedAt(lines_.LineNumber() + 1,
                                       FileResult::FromReadErrno(lines_.SystemError()));
    }

    Refusal<ReadError> Int16(int16_t& out) {
        double v = 0;
        if (auto err = Double(v)) {
            return err;
        }
        const auto rounded = RoundInt(v);
        if (!rounded) {
            return Error(ReadProblem::OutOfRange16);
        }
        out = *rounded;
        return std::nullopt;
    }

    // The line read last, as it stands in the file.
    std::string_view Current() const { return current_; }

    // The problem found in the value read last (or in the line that could not
    // be read).
    ReadError Error(ReadProblem problem) const {
        const bool lineRead =
            problem != ReadProblem::EndOfFile && problem != ReadProblem::LineTooLong;
        return ReadError::At(problem,
                             problem == ReadProblem::EndOfFile ? lines_.LineNumber() + 1
                                                               : lines_.LineNumber(),
                             lineRead ? ShownText(current_) : std::string());
    }

  private:
    // Most lines of a project file hold a whole number between blanks (" 480 ",
    // "-1 "). Such a line, found complete in what is already read, is taken in
    // one pass over its bytes, with the value ParseNum gives it; any other line
    // (a fraction, an exponent, 16 digits or more, the file's last line...) goes
    // the general way.
    bool TakeWhole(double& out) {
        // A line longer than the limit is never taken here: its refusal is the
        // general way's.
        const std::string_view window = lines_.Pending().substr(0, LineReader::kMaxLine + 2);
        const auto whole = ReadWhole(window, kProjectLineWhole);
        if (!whole || whole->length > LineReader::kMaxLine) {
            return false;
        }
        const char* const start = window.data();
        const char* const end = start + window.size();
        const char* const lineEnd = start + whole->length;
        const char* const p = lineEnd + (lineEnd < end && *lineEnd == '\r');
        if (p == end || *p != '\n') {
            return false;
        }
        current_ = std::string_view(start, whole->length);
        lines_.Skip(static_cast<size_t>(p + 1 - start));
        out = whole->value;
        return true;
    }

    LineReader& lines_;
    std::string_view current_;
};

Refusal<ReadError> ReadRecord(ValueReader& in, ChipStat& chip) {
    int16_t type = 0;
    if (auto err = in.Int16(type)) {
        return err;
    }
    // Attach markers are not stored state: they read as empty cells.
    chip.ChipType = std::min(type, kTypeEmpty);
    if (chip.ChipType < 0 || chip.ChipType == kTypeUnused) {
        return in.Error(ReadProblem::BadType);
    }
    for (double* field : {&chip.Angle, &chip.Power, &chip.MaxAngle, &chip.MinAngle, &chip.MaxPower,
                          &chip.MinPower, &chip.StepAngle, &chip.StepPower, &chip.Color}) {
        if (auto err = in.Double(*field)) {
            return err;
        }
    }
    if (auto err = in.Int16(chip.Mother)) {
        return err;
    }
    if (chip.Mother < -1 || chip.Mother >= kMapCells) {
        return in.Error(ReadProblem::BadMother);
    }
    if (auto err = in.Int16(chip.ChildNum)) {
        return err;
    }
    if (chip.ChildNum < -1) {
        return in.Error(ReadProblem::BadChildNum);
    }
    chip.InitChildStat();
    for (int16_t key = 0; key < kKeys; ++key) {
        int16_t angle = 0;
        int16_t power = 0;
        if (auto err = in.Int16(angle)) {
            return err;
        }
        chip.SetKeyAngle(key, angle);
        if (auto err = in.Int16(power)) {
            return err;
        }
        chip.SetKeyPower(key, power);
    }
    for (int slot = 0; slot <= chip.ChildNum; ++slot) {
        int16_t num = 0;
        int16_t vec = 0;
        if (auto err = in.Int16(num)) {
            return err;
        }
        // An emptied slot keeps -1; a used one must name a cell and a side.
        if (num != -1 && !InMap(num)) {
            return in.Error(ReadProblem::BadChildIndex);
        }
        if (auto err = in.Int16(vec)) {
            return err;
        }
        if (num != -1 && (vec < kDirEast || vec > kDirNorth)) {
            return in.Error(ReadProblem::BadDirection);
        }
        chip.SetChild(static_cast<int16_t>(slot), num, vec);
    }
    return std::nullopt;
}

} // namespace

std::string ProjectText(const ChipMap& map, double version) {
    std::string out;
    out.reserve(static_cast<size_t>(kMapCells) * 32 * 6);
    PutLine(out, version);
    for (const ChipStat& chip : map) {
        PutLine(out, chip.ChipType);
        for (double v : {chip.Angle, chip.Power, chip.MaxAngle, chip.MinAngle, chip.MaxPower,
                         chip.MinPower, chip.StepAngle, chip.StepPower, chip.Color}) {
            PutLine(out, v);
        }
        PutLine(out, chip.Mother);
        PutLine(out, chip.ChildNum);
        for (int16_t key = 0; key < kKeys; ++key) {
            PutLine(out, chip.GetKeyAngle(key));
            PutLine(out, chip.GetKeyPower(key));
        }
        for (int slot = 0; slot <= chip.ChildNum; ++slot) {
            PutLine(out, chip.GetChildVal(static_cast<int16_t>(slot)));
            PutLine(out, chip.GetChildVec(static_cast<int16_t>(slot)));
        }
    }
    return out;
}

int CellOfLine(const ChipMap& map, int line) {
    // A record: its type, nine values, parent, slot count, twenty key steps and
    // two lines for each slot.
    constexpr int kFixedLines = 1 + 9 + 2 + 2 * kKeys;
    int first = 2;
    for (int cell = 0; cell < kMapCells; ++cell) {
        const int slots = map[cell].ChildNum >= 0 ? map[cell].ChildNum + 1 : 0;
        const int next = first + kFixedLines + 2 * slots;
        if (line >= first && line < next) {
            return cell;
        }
        first = next;
    }
    return -1;
}

namespace {

// Reads the version and the 961 records and stops there: whatever follows the
// last record is never looked at, however large it is.
ReadResult ReadProject(LineReader& lines, double version) {
    ValueReader in(lines);
    double first = 0;
    if (auto err = in.Double(first)) {
        // No project file's first line comes near the line limit.
        if (err->problem == ReadProblem::LineTooLong) {
            err->problem = ReadProblem::NotProjectFile;
        }
        return std::move(*err);
    }
    // A picture or a model text opened by mistake is named as such, not as a
    // project file of another version.
    if (!LeadsWithNumber(in.Current())) {
        return in.Error(ReadProblem::NotProjectFile);
    }
    if (first != version) {
        return in.Error(ReadProblem::VersionMismatch);
    }
    auto map = std::make_unique<ChipMap>();
    for (ChipStat& chip : *map) {
        if (auto err = ReadRecord(in, chip)) {
            return std::move(*err);
        }
    }
    return map;
}

} // namespace

ReadResult ParseProject(std::string_view text, double version) {
    LineReader lines(text);
    return ReadProject(lines, version);
}

ReadResult ReadProjectFile(const std::string& path, double version) {
    ReadOnlyFile file;
    if (const FileResult opened = file.Open(path); !opened.ok()) {
        return ReadError::CannotOpenFile(opened);
    }
    return ReadProjectOpenFile(file.Fd(), version);
}

ReadResult ReadProjectOpenFile(int fd, double version) {
    LineReader lines(fd);
    return ReadProject(lines, version);
}

} // namespace qve
