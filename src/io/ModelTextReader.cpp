// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelTextReader.h"

#include "io/LineReader.h"
#include "io/ModelTextGrammar.h"
#include "io/Refusal.h"
#include "io/ShownText.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace qve {

namespace {

ImportError Error(ImportProblem problem, int line, std::string_view value = {}) {
    ImportError err;
    err.problem = problem;
    err.line = line;
    err.value = ShownText(value);
    return err;
}

// "Val{", "Val {" and the like.
bool IsHeader(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line.back() != '{') {
        return false;
    }
    return TrimBlanks(line.substr(name.size(), line.size() - name.size() - 1)).empty();
}

bool IsAnyHeader(std::string_view line) {
    for (std::string_view name : {"Val", "Key", "Body", "Script"}) {
        if (IsHeader(line, name)) {
            return true;
        }
    }
    return false;
}

// The text's lines without their ends and outer blanks, blank lines skipped,
// split by the LineReader the project file is read with, and with its limit: a
// line longer than any model text holds ends the text there.
class Lines {
  public:
    explicit Lines(std::string_view text) : lines_(WithoutByteOrderMark(text)) {}

    // False at the end of the text and at a line that is too long.
    bool Next(std::string_view& line) {
        for (;;) {
            switch (lines_.Next(line)) {
            case LineReader::Status::Line:
                line = TrimBlanks(line);
                if (!line.empty()) {
                    return true;
                }
                continue;
            case LineReader::Status::TooLong:
                tooLong_ = true;
                return false;
            case LineReader::Status::End:
            case LineReader::Status::Failed: // a text in memory is never short of bytes
                ended_ = true;
                return false;
            }
        }
    }
    // The line handed out last; the end of the text counts as the line after the
    // last, and a line that is too long as its own.
    int Number() const { return lines_.LineNumber() + (ended_ ? 1 : 0); }
    bool TooLong() const { return tooLong_; }

  private:
    // A byte order mark that an editor may put in front of the first line.
    static std::string_view WithoutByteOrderMark(std::string_view text) {
        return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
    }

    LineReader lines_;
    bool tooLong_ = false;
    bool ended_ = false;
};

struct Variable {
    std::string_view name;
    int line = 0;
    double def = 0;
    double min = 0;
    double max = 0;
    double step = 0;
    std::array<int16_t, kKeys> keys{};
    int keyStamp = -1;  // the key line that named it last, to find a second entry
    int16_t cell = -1;  // the cell its name stands for (a481, p449), else -1
    bool power = false; // the name stands for the cell's power (p...), else its angle
    bool used = false;  // its values reached a chip
};

// The cell that a<i> or p<i> names (i in 0..960 written as the export writes
// it) and whether it is the cell's power; cell -1 for any other name. Four
// bytes that travel in a register: this runs for every name a key line gives.
struct CellRef {
    int16_t cell = -1;
    bool power = false;
};
CellRef CellName(std::string_view name) {
    if (name.size() < 2 || name.size() > 4 || (name[0] != 'a' && name[0] != 'p') ||
        (name[1] == '0' && name.size() > 2)) {
        return {};
    }
    int index = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') {
            return {};
        }
        index = index * 10 + (c - '0');
    }
    if (!InMap(index)) {
        return {};
    }
    return {static_cast<int16_t>(index), name[0] == 'p'};
}

// A chip block of the body as read, before it is given a cell: what its line
// says, with its names looked up. Kept small, as the body holds up to 961.
struct BodyChip {
    struct Value {
        double number = 0;
        int variable = -1; // index into the variables, or -1 for a number
        bool present = false;
    };
    Value angle;
    Value power;
    double color = -1;
    int16_t type = 0;
    int16_t vec = 0;
    bool core = false;
    bool hasColor = false;
    int parent = -1; // index of its parent's block, -1 for the root
    int line = 0;
    std::string_view text;
};

class Reader {
  public:
    explicit Reader(std::string_view text) : lines_(text) {
        cellVariable_[0].fill(-1);
        cellVariable_[1].fill(-1);
    }

    ImportResult Run() {
        if (auto err = Section("Val", &Reader::ReadVariableLine)) {
            return std::move(*err);
        }
        if (auto err = Section("Key", &Reader::ReadKeyLine)) {
            return std::move(*err);
        }
        if (auto err = Body()) {
            return std::move(*err);
        }
        if (auto err = Script()) {
            return std::move(*err);
        }
        FillReservedCells();
        // The attach markers stand around the core, as after an open.
        SetMarkers(*map_, kCoreCell, kMarkersSet);
        ImportedModel model;
        model.map = std::move(map_);
        model.chipLines = chipLines_;
        for (const Variable& v : variables_) {
            if (!v.used) {
                const bool kept = v.cell >= 0 && !taken_[static_cast<size_t>(v.cell)];
                model.warnings.push_back(
                    {v.line, std::string(v.name), kept ? v.cell : int16_t{-1}});
            }
        }
        return model;
    }

  private:
    using LineParser = Refusal<ImportError> (Reader::*)(std::string_view, int);

    // What ends the text where more was expected: its end, or a line too long
    // to read, which is refused the way the project file refuses one.
    ImportError Stopped(ImportError atEnd) const {
        return lines_.TooLong() ? Error(ImportProblem::LineTooLong, lines_.Number()) : atEnd;
    }

    // A section's header as the export writes it, which a message asks for:
    // "Val{", "Key{", "Body {", "Script {".
    static std::string ExportedHeader(std::string_view name) {
        return std::string(name) + (name == "Body" || name == "Script" ? " {" : "{");
    }

    Refusal<ImportError> Header(std::string_view name) {
        std::string_view line;
        if (!lines_.Next(line)) {
            ImportError err = Error(ImportProblem::UnexpectedEnd, lines_.Number());
            err.expected = ExportedHeader(name);
            return Stopped(err);
        }
        if (!IsHeader(line, name)) {
            ImportError err = Error(ImportProblem::ExpectedSection, lines_.Number(), line);
            err.expected = ExportedHeader(name);
            return err;
        }
        return std::nullopt;
    }

    // A header, lines for parse, and the closing "}".
    Refusal<ImportError> Section(std::string_view name, LineParser parse) {
        if (auto err = Header(name)) {
            return err;
        }
        std::string_view line;
        while (lines_.Next(line)) {
            if (line == "}") {
                return std::nullopt;
            }
            if (IsAnyHeader(line)) {
                return Error(ImportProblem::ExpectedClose, lines_.Number(), line);
            }
            if (auto err = (this->*parse)(line, lines_.Number())) {
                return err;
            }
        }
        return Stopped(Error(ImportProblem::UnexpectedEnd, lines_.Number()));
    }

    int FindVariable(std::string_view name) const {
        if (const CellRef ref = CellName(name); ref.cell >= 0) {
            return cellVariable_[ref.power][static_cast<size_t>(ref.cell)];
        }
        const auto it = otherVariables_.find(name);
        return it == otherVariables_.end() ? -1 : it->second;
    }

    Refusal<ImportError> ReadVariableLine(std::string_view line, int number) {
        VariableLine read;
        if (const auto err = ParseVariableLine(line, read)) {
            return Error(err->problem, number, err->value);
        }
        if (read.dummy) {
            if (seenDummy_) {
                return Error(ImportProblem::DuplicateVariable, number, read.name);
            }
            seenDummy_ = true;
            return std::nullopt;
        }
        if (FindVariable(read.name) >= 0) {
            return Error(ImportProblem::DuplicateVariable, number, read.name);
        }
        Variable v;
        v.name = read.name;
        v.line = number;
        v.def = read.def;
        v.min = read.min;
        v.max = read.max;
        v.step = read.step;
        const int index = static_cast<int>(variables_.size());
        if (const CellRef ref = CellName(v.name); ref.cell >= 0) {
            v.cell = ref.cell;
            v.power = ref.power;
            cellVariable_[ref.power][static_cast<size_t>(ref.cell)] = index;
            reserved_[static_cast<size_t>(ref.cell)] = true;
        } else {
            otherVariables_.emplace(v.name, index);
        }
        variables_.push_back(v);
        return std::nullopt;
    }

    // K:Dummy(step=0),NAME(step=S),...: a key read before, then each entry in
    // turn, its name looked up before the next entry is read.
    Refusal<ImportError> ReadKeyLine(std::string_view line, int number) {
        KeyLineHead head;
        if (const auto err = ParseKeyHead(line, head)) {
            return Error(err->problem, number, err->value);
        }
        const auto [key, entriesText] = head;
        if (seenKey_[static_cast<size_t>(key)]) {
            return Error(ImportProblem::DuplicateKey, number, line.substr(0, 1));
        }
        seenKey_[static_cast<size_t>(key)] = true;
        std::string_view rest = entriesText;
        while (!rest.empty()) {
            KeyEntry entry;
            if (const auto err = ParseKeyEntry(rest, entry)) {
                return Error(err->problem, number, err->value);
            }
            const int index = FindVariable(entry.name);
            if (index < 0) {
                return Error(ImportProblem::UndefinedVariable, number, entry.name);
            }
            Variable& v = variables_[static_cast<size_t>(index)];
            if (v.keyStamp == number) {
                return Error(ImportProblem::DuplicateKeyEntry, number, entry.name);
            }
            v.keyStamp = number;
            v.keys[static_cast<size_t>(key)] = entry.step;
        }
        return std::nullopt;
    }

    // A chip line read into body, its variables' names looked up in the order of
    // the line before anything the grammar found wrong after them.
    Refusal<ImportError> ReadChipLine(std::string_view line, int number, BodyChip& body) {
        ChipLine chip;
        const Refusal<LineError> refused = ParseChipLine(line, chip);
        std::pair<const ChipValue*, BodyChip::Value*> values[] = {{&chip.angle, &body.angle},
                                                                  {&chip.power, &body.power}};
        if (chip.powerFirst) {
            std::swap(values[0], values[1]);
        }
        for (const auto& [read, value] : values) {
            value->present = read->present;
            value->number = read->number;
            if (!read->name.empty()) {
                value->variable = FindVariable(read->name);
                if (value->variable < 0) {
                    return Error(ImportProblem::UndefinedVariable, number, read->name);
                }
            }
        }
        if (refused) {
            return Error(refused->problem, number, refused->value);
        }
        body.type = chip.type;
        body.vec = chip.vec;
        body.core = chip.core;
        body.hasColor = chip.hasColor;
        body.color = chip.color;
        return std::nullopt;
    }

    // The cell of a chip hung on parent's side vec: a cell named by one of its
    // variables, else the neighbour on its side, else the nearest free cell. A
    // core inside the tree (a pasted copy of the core) names no variable, yet
    // its range, when it has one, reserves its cell all the same: it goes to a
    // cell reserved by variables that no chip line names, so that on a map with
    // no free cell left it still finds the one its own variables keep for it.
    int16_t Place(const BodyChip& chip, int16_t parent) const {
        for (const int variable : {chip.angle.variable, chip.power.variable}) {
            if (variable >= 0) {
                const int16_t cell = variables_[static_cast<size_t>(variable)].cell;
                if (cell >= 0 && !taken_[static_cast<size_t>(cell)]) {
                    return cell;
                }
            }
        }
        if (chip.core) {
            const int16_t kept = Nearest(parent, chip.vec, [this](int16_t m) {
                return reserved_[static_cast<size_t>(m)] && !named_[static_cast<size_t>(m)] &&
                       !taken_[static_cast<size_t>(m)];
            });
            if (kept >= 0) {
                return kept;
            }
        }
        return Nearest(parent, chip.vec, [this](int16_t m) { return IsFree(m); });
    }

    // The neighbour of parent on side vec when it may be had, else the one
    // nearest to parent (fewest steps across rows and columns, lowest index first).
    template <typename MayHave> static int16_t Nearest(int16_t parent, int16_t vec, MayHave may) {
        const int16_t beside = Neighbour(parent, vec);
        if (beside >= 0 && may(beside)) {
            return beside;
        }
        const int row = parent / kMapSide;
        const int col = parent % kMapSide;
        int16_t best = -1;
        int bestDistance = 0;
        for (int16_t m = 0; m < kMapCells; ++m) {
            if (!may(m)) {
                continue;
            }
            const int distance = std::abs(m / kMapSide - row) + std::abs(m % kMapSide - col);
            if (best < 0 || distance < bestDistance) {
                best = m;
                bestDistance = distance;
            }
        }
        return best;
    }

    bool IsFree(int16_t m) const {
        return !taken_[static_cast<size_t>(m)] && !reserved_[static_cast<size_t>(m)];
    }

    void ApplyValue(const BodyChip::Value& v, bool power, ChipStat& rec) {
        if (!v.present) {
            return;
        }
        if (v.variable < 0) {
            (power ? rec.Power : rec.Angle) = v.number;
            return;
        }
        Variable& var = variables_[static_cast<size_t>(v.variable)];
        var.used = true;
        ApplyVariable(var, power, rec);
    }

    static void ApplyVariable(const Variable& var, bool power, ChipStat& rec) {
        if (power) {
            rec.Power = var.def;
            rec.MinPower = var.min;
            rec.MaxPower = var.max;
            rec.StepPower = var.step;
        } else {
            rec.Angle = var.def;
            rec.MinAngle = var.min;
            rec.MaxAngle = var.max;
            rec.StepAngle = var.step;
        }
        for (int16_t k = 0; k < kKeys; ++k) {
            if (power) {
                rec.SetKeyPower(k, var.keys[static_cast<size_t>(k)]);
            } else {
                rec.SetKeyAngle(k, var.keys[static_cast<size_t>(k)]);
            }
        }
    }

    // The body is read whole before any chip is placed: where a core inside the
    // tree may go depends on which variables the chip lines after it name.
    Refusal<ImportError> Body() {
        if (auto err = Header("Body")) {
            return err;
        }
        Refusal<ImportError> readError = ReadBody();
        if (auto err = PlaceChips()) {
            return err; // its line comes before anything the reading stopped at
        }
        return readError;
    }

    // The chip blocks, each with its parent's block, into chips_, up to the end
    // of the body or the first line that is wrong.
    Refusal<ImportError> ReadBody() {
        std::vector<int> open;
        open.reserve(64);
        bool rooted = false;
        std::string_view line;
        while (lines_.Next(line)) {
            const int number = lines_.Number();
            if (line == "}") {
                if (open.empty()) {
                    if (!rooted) {
                        return Error(ImportProblem::NoRoot, number);
                    }
                    return std::nullopt;
                }
                open.pop_back();
                continue;
            }
            if (IsAnyHeader(line)) {
                if (open.empty()) {
                    return Error(rooted ? ImportProblem::ExpectedClose : ImportProblem::NoRoot,
                                 number, line);
                }
                return Unclosed(number, chips_[static_cast<size_t>(open.back())].line);
            }
            BodyChip body;
            if (auto err = ReadChipLine(line, number, body)) {
                return err;
            }
            if (open.empty()) {
                if (rooted) {
                    return Error(ImportProblem::SecondRoot, number, line);
                }
                if (!body.core && body.vec != kDirEast) {
                    return Error(ImportProblem::BadRoot, number, line);
                }
                rooted = true;
            } else if (chips_.size() == static_cast<size_t>(kMapCells)) {
                // Each block takes a cell of its own; the map has no more.
                return Error(ImportProblem::NoRoomForChip, number, line);
            }
            for (const int variable : {body.angle.variable, body.power.variable}) {
                if (variable >= 0) {
                    const int16_t cell = variables_[static_cast<size_t>(variable)].cell;
                    if (cell >= 0) {
                        named_[static_cast<size_t>(cell)] = true;
                    }
                }
            }
            body.parent = open.empty() ? -1 : open.back();
            body.line = number;
            body.text = line;
            open.push_back(static_cast<int>(chips_.size()));
            chips_.push_back(body);
        }
        if (!open.empty()) {
            return Stopped(
                Unclosed(lines_.Number(), chips_[static_cast<size_t>(open.back())].line));
        }
        return Stopped(Error(ImportProblem::UnexpectedEnd, lines_.Number()));
    }

    // Gives each block read a cell, in the order of the text: the root cell 480,
    // every other block the cell Place finds beside its parent's.
    Refusal<ImportError> PlaceChips() {
        map_ = std::make_unique<ChipMap>();
        InitMap(*map_);
        std::vector<int16_t> cells(chips_.size(), kCoreCell);
        for (size_t i = 0; i < chips_.size(); ++i) {
            const BodyChip& chip = chips_[i];
            int16_t cell = kCoreCell;
            if (chip.parent >= 0) {
                const int16_t parent = cells[static_cast<size_t>(chip.parent)];
                cell = Place(chip, parent);
                if (cell < 0) {
                    return Error(ImportProblem::NoRoomForChip, chip.line, chip.text);
                }
                (*map_)[static_cast<size_t>(parent)].AddChild(cell, chip.vec);
                (*map_)[static_cast<size_t>(cell)].Mother = parent;
            }
            cells[i] = cell;
            taken_[static_cast<size_t>(cell)] = true;
            chipLines_[static_cast<size_t>(cell)] = chip.line;
            ChipStat& rec = (*map_)[static_cast<size_t>(cell)];
            rec.ChipType = chip.type;
            ApplyValue(chip.angle, false, rec);
            ApplyValue(chip.power, true, rec);
            if (chip.hasColor) {
                rec.Color = chip.color;
            }
        }
        return std::nullopt;
    }

    static ImportError Unclosed(int line, int openedAt) {
        return Error(ImportProblem::UnclosedBlock, line, std::to_string(openedAt));
    }

    Refusal<ImportError> Script() {
        if (auto err = Header("Script")) {
            return err;
        }
        std::string_view line;
        if (!lines_.Next(line)) {
            return Stopped(Error(ImportProblem::UnexpectedEnd, lines_.Number()));
        }
        if (line != "}") {
            return Error(ImportProblem::ScriptNotEmpty, lines_.Number(), line);
        }
        if (lines_.Next(line)) {
            return Error(ImportProblem::TextAfterEnd, lines_.Number(), line);
        }
        if (lines_.TooLong()) {
            return Stopped({});
        }
        return std::nullopt;
    }

    // A cell named by a variable that no chip took keeps the variable's values,
    // holding no chip, and so does a core, whose line carries no parameters of
    // its own.
    void FillReservedCells() {
        for (Variable& var : variables_) {
            if (var.cell < 0) {
                continue;
            }
            ChipStat& rec = (*map_)[static_cast<size_t>(var.cell)];
            const bool taken = taken_[static_cast<size_t>(var.cell)];
            if (!taken || rec.ChipType == kTypeCore) {
                ApplyVariable(var, var.power, rec);
                var.used = var.used || taken;
            }
        }
    }

    Lines lines_;
    std::unique_ptr<ChipMap> map_;
    std::vector<Variable> variables_;
    std::array<std::array<int, kMapCells>, 2> cellVariable_{}; // [power][cell]
    std::unordered_map<std::string_view, int> otherVariables_;
    std::vector<BodyChip> chips_;
    std::array<bool, kMapCells> reserved_{}; // a variable is named after the cell
    std::array<bool, kMapCells> named_{};    // and a chip line names such a variable
    std::array<bool, kMapCells> taken_{};
    std::array<int, kMapCells> chipLines_{};
    std::array<bool, kKeys> seenKey_{};
    bool seenDummy_ = false;
};

} // namespace

ImportResult ImportModelText(std::string_view text) {
    return Reader(text).Run();
}

} // namespace qve
