// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelTextReader.h"

#include "io/LineReader.h"
#include "io/ModelText.h"

#include "model/NumText.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace qve {

namespace {

constexpr std::string_view kDummyVariable = "Dummy(default=0,min=0,max=0,step=0)";
constexpr std::string_view kDummyKey = "Dummy(step=0)";

ImportError Error(ImportProblem problem, int line, std::string_view value = {}) {
    ImportError err;
    err.problem = problem;
    err.line = line;
    err.value = ShownText(value);
    return err;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Letters, digits and _, not starting with a digit.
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

// A number as the export writes one: an optional minus sign, digits with an
// optional point, an optional exponent with an optional sign.
bool IsNumber(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    if (i < n && s[i] == '-') {
        ++i;
    }
    size_t digits = 0;
    for (; i < n && IsDigit(s[i]); ++i) {
        ++digits;
    }
    if (i < n && s[i] == '.') {
        for (++i; i < n && IsDigit(s[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        const size_t first = i;
        while (i < n && IsDigit(s[i])) {
            ++i;
        }
        if (i == first) {
            return false;
        }
    }
    return i == n;
}

bool StartsNumber(char c) {
    return IsDigit(c) || c == '-' || c == '.';
}

// "Val{", "Val {" and the like.
bool IsHeader(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line.back() != '{') {
        return false;
    }
    return Trim(line.substr(name.size(), line.size() - name.size() - 1)).empty();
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
                line = Trim(line);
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

// a<i> or p<i> with i in 0..960 written as the export writes it.
std::optional<std::pair<bool, int16_t>> CellName(std::string_view name) {
    if (name.size() < 2 || name.size() > 4 || (name[0] != 'a' && name[0] != 'p') ||
        (name[1] == '0' && name.size() > 2)) {
        return std::nullopt;
    }
    int index = 0;
    for (char c : name.substr(1)) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        index = index * 10 + (c - '0');
    }
    if (!InMap(index)) {
        return std::nullopt;
    }
    return std::make_pair(name[0] == 'p', static_cast<int16_t>(index));
}

// What a chip line says about its angle or its power.
struct Value {
    bool present = false;
    double number = 0;
    int variable = -1; // index into the variables, or -1 for a number
};

struct ChipLine {
    bool core = false;
    int16_t type = 0;
    int16_t vec = 0;
    bool hasDirection = false;
    Value angle;
    Value power;
    bool hasColor = false;
    double color = -1;
};

// A chip block of the body as read, before it is given a cell.
struct BodyChip {
    ChipLine chip;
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
        if (auto err = Section("Val", &Reader::VariableLine)) {
            return std::move(*err);
        }
        if (auto err = Section("Key", &Reader::KeyLine)) {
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
    using LineParser = std::optional<ImportError> (Reader::*)(std::string_view, int);

    // What ends the text where more was expected: its end, or a line too long
    // to read, which is refused the way the project file refuses one.
    ImportError Stopped(ImportError atEnd) const {
        return lines_.TooLong() ? Error(ImportProblem::LineTooLong, lines_.Number()) : atEnd;
    }

    std::optional<ImportError> Header(std::string_view name) {
        std::string_view line;
        if (!lines_.Next(line)) {
            ImportError err = Error(ImportProblem::UnexpectedEnd, lines_.Number());
            err.expected = std::string(name) + "{";
            return Stopped(err);
        }
        if (!IsHeader(line, name)) {
            ImportError err = Error(ImportProblem::ExpectedSection, lines_.Number(), line);
            err.expected = std::string(name) + "{";
            return err;
        }
        return std::nullopt;
    }

    // A header, lines for parse, and the closing "}".
    std::optional<ImportError> Section(std::string_view name, LineParser parse) {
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

    std::optional<ImportError> ParseNumber(std::string_view token, int line, double& out) {
        if (!IsNumber(token)) {
            return Error(ImportProblem::BadNumber, line, token);
        }
        out = ParseNum(token);
        return std::nullopt;
    }

    int FindVariable(std::string_view name) const {
        if (auto cell = CellName(name)) {
            return cellVariable_[cell->first][static_cast<size_t>(cell->second)];
        }
        const auto it = otherVariables_.find(name);
        return it == otherVariables_.end() ? -1 : it->second;
    }

    // NAME(default=N,min=N,max=N,step=N)
    std::optional<ImportError> VariableLine(std::string_view line, int number) {
        if (line == kDummyVariable) {
            if (seenDummy_) {
                return Error(ImportProblem::DuplicateVariable, number, "Dummy");
            }
            seenDummy_ = true;
            return std::nullopt;
        }
        const size_t open = line.find('(');
        if (open == std::string_view::npos || line.back() != ')') {
            return Error(ImportProblem::BadVariableLine, number, line);
        }
        Variable v;
        v.name = line.substr(0, open);
        v.line = number;
        if (!IsName(v.name)) {
            return Error(ImportProblem::BadName, number, v.name);
        }
        if (v.name == "Dummy") {
            return Error(ImportProblem::ReservedName, number, v.name);
        }
        std::string_view rest = line.substr(open + 1, line.size() - open - 2);
        double* const fields[] = {&v.def, &v.min, &v.max, &v.step};
        const std::string_view labels[] = {"default=", ",min=", ",max=", ",step="};
        for (size_t f = 0; f < 4; ++f) {
            if (rest.substr(0, labels[f].size()) != labels[f]) {
                return Error(ImportProblem::BadVariableLine, number, line);
            }
            rest.remove_prefix(labels[f].size());
            const size_t end = f < 3 ? rest.find(',') : rest.size();
            if (end == std::string_view::npos) {
                return Error(ImportProblem::BadVariableLine, number, line);
            }
            if (auto err = ParseNumber(rest.substr(0, end), number, *fields[f])) {
                return err;
            }
            rest.remove_prefix(end);
        }
        if (FindVariable(v.name) >= 0) {
            return Error(ImportProblem::DuplicateVariable, number, v.name);
        }
        const int index = static_cast<int>(variables_.size());
        if (auto cell = CellName(v.name)) {
            v.cell = cell->second;
            v.power = cell->first;
            cellVariable_[cell->first][static_cast<size_t>(cell->second)] = index;
            reserved_[static_cast<size_t>(cell->second)] = true;
        } else {
            otherVariables_.emplace(v.name, index);
        }
        variables_.push_back(v);
        return std::nullopt;
    }

    // K:Dummy(step=0),NAME(step=S),...
    std::optional<ImportError> KeyLine(std::string_view line, int number) {
        if (line.size() < 2 || !IsDigit(line[0]) || line[1] != ':' ||
            line.substr(2, kDummyKey.size()) != kDummyKey) {
            return Error(ImportProblem::BadKeyLine, number, line);
        }
        const int key = line[0] - '0';
        if (seenKey_[static_cast<size_t>(key)]) {
            return Error(ImportProblem::DuplicateKey, number, line.substr(0, 1));
        }
        seenKey_[static_cast<size_t>(key)] = true;
        std::string_view rest = line.substr(2 + kDummyKey.size());
        while (!rest.empty()) {
            const size_t open = rest.find('(');
            const size_t close = rest.find(')', open);
            if (rest[0] != ',' || open == std::string_view::npos ||
                close == std::string_view::npos || rest.substr(open + 1, 5) != "step=") {
                return Error(ImportProblem::BadKeyLine, number, rest);
            }
            const std::string_view name = rest.substr(1, open - 1);
            const std::string_view step = rest.substr(open + 6, close - open - 6);
            rest.remove_prefix(close + 1);
            if (!IsName(name)) {
                return Error(ImportProblem::BadName, number, name);
            }
            // A key step as the export writes it is read in one pass; any other
            // form goes the general way.
            std::optional<int16_t> whole;
            if (const auto plain = ReadWhole(step, kKeyStepWhole);
                plain && plain->length == step.size()) {
                whole = static_cast<int16_t>(plain->value);
            } else {
                double value = 0;
                if (auto err = ParseNumber(step, number, value)) {
                    return err;
                }
                whole = RoundInt(value);
                if (!whole || *whole != value) {
                    return Error(ImportProblem::KeyStepOutOfRange, number, step);
                }
            }
            const int index = FindVariable(name);
            if (index < 0) {
                return Error(ImportProblem::UndefinedVariable, number, name);
            }
            Variable& v = variables_[static_cast<size_t>(index)];
            if (v.keyStamp == number) {
                return Error(ImportProblem::DuplicateKeyEntry, number, name);
            }
            v.keyStamp = number;
            v.keys[static_cast<size_t>(key)] = *whole;
        }
        return std::nullopt;
    }

    // angle=V or power=V: a number or a defined variable's name.
    std::optional<ImportError> ParseValue(std::string_view token, int number, Value& out) {
        out.present = true;
        if (!token.empty() && StartsNumber(token[0])) {
            return ParseNumber(token, number, out.number);
        }
        if (!IsName(token)) {
            return Error(ImportProblem::BadName, number, token);
        }
        out.variable = FindVariable(token);
        if (out.variable < 0) {
            return Error(ImportProblem::UndefinedVariable, number, token);
        }
        return std::nullopt;
    }

    // #RRGGBB with one to six digits, red first; stored red + 256 * green +
    // 65536 * blue.
    static std::optional<double> ParseColor(std::string_view token) {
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
        return static_cast<double>(ColorInStoredOrder(rgb));
    }

    // D:KIND(PARAMS){ or Core(){
    std::optional<ImportError> ParseChipLine(std::string_view line, int number, ChipLine& chip) {
        if (line.back() != '{') {
            return Error(ImportProblem::BadChipLine, number, line);
        }
        const std::string_view head = Trim(line.substr(0, line.size() - 1));
        const size_t open = head.find('(');
        if (open == std::string_view::npos || head.back() != ')') {
            return Error(ImportProblem::BadChipLine, number, line);
        }
        std::string_view kind = head.substr(0, open);
        const std::string_view params = head.substr(open + 1, head.size() - open - 2);
        if (kind.size() >= 2 && kind[1] == ':') {
            const std::string_view dirs = "EWSN";
            const size_t d = dirs.find(kind[0]);
            if (d == std::string_view::npos) {
                return Error(ImportProblem::BadDirection, number, kind.substr(0, 1));
            }
            chip.vec = static_cast<int16_t>(d);
            chip.hasDirection = true;
            kind.remove_prefix(2);
        }
        if (kind == "Core") {
            if (chip.hasDirection || !params.empty()) {
                return Error(ImportProblem::CoreParameters, number, line);
            }
            chip.core = true;
            chip.type = kTypeCore;
            return std::nullopt;
        }
        if (!chip.hasDirection) {
            return Error(ImportProblem::BadChipLine, number, line);
        }
        bool known = false;
        for (int16_t t = kTypeChip; t <= kTypeRudderf; ++t) {
            const std::string_view keyword = KindKeyword(t);
            if (kind == keyword.substr(0, keyword.size() - 1)) {
                chip.type = t;
                known = true;
                break;
            }
        }
        if (!known) {
            return Error(ImportProblem::UnknownKind, number, kind);
        }
        std::string_view rest = params;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view param = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (comma != std::string_view::npos && rest.empty()) {
                return Error(ImportProblem::BadChipLine, number, line); // a trailing comma
            }
            if (param.empty()) {
                return Error(ImportProblem::BadChipLine, number, line);
            }
            const size_t eq = param.find('=');
            const std::string_view name = param.substr(0, eq);
            if (name != "angle" && name != "power" && name != "color") {
                return Error(ImportProblem::UnknownParameter, number, param);
            }
            if (eq == std::string_view::npos) {
                return Error(ImportProblem::BadChipLine, number, line);
            }
            const std::string_view value = param.substr(eq + 1);
            if (name != "color") {
                Value& target = name == "angle" ? chip.angle : chip.power;
                if (target.present) {
                    return Error(ImportProblem::DuplicateParameter, number, name);
                }
                if (auto err = ParseValue(value, number, target)) {
                    return err;
                }
            } else {
                if (chip.hasColor) {
                    return Error(ImportProblem::DuplicateParameter, number, name);
                }
                const auto color = ParseColor(value);
                if (!color) {
                    return Error(ImportProblem::BadColor, number, value);
                }
                chip.hasColor = true;
                chip.color = *color;
            }
        }
        return std::nullopt;
    }

    // The cell of a chip hung on parent's side vec: a cell named by one of its
    // variables, else the neighbour on its side, else the nearest free cell. A
    // core inside the tree (a pasted copy of the core) names no variable, yet
    // its range, when it has one, reserves its cell all the same: it goes to a
    // cell reserved by variables that no chip line names, so that on a map with
    // no free cell left it still finds the one its own variables keep for it.
    int16_t Place(const ChipLine& chip, int16_t parent) const {
        for (const Value* v : {&chip.angle, &chip.power}) {
            if (v->variable >= 0) {
                const int16_t cell = variables_[static_cast<size_t>(v->variable)].cell;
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

    void ApplyValue(const Value& v, bool power, ChipStat& rec) {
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
    std::optional<ImportError> Body() {
        if (auto err = Header("Body")) {
            return err;
        }
        std::optional<ImportError> readError = ReadBody();
        if (auto err = PlaceChips()) {
            return err; // its line comes before anything the reading stopped at
        }
        return readError;
    }

    // The chip blocks, each with its parent's block, into chips_, up to the end
    // of the body or the first line that is wrong.
    std::optional<ImportError> ReadBody() {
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
            if (auto err = ParseChipLine(line, number, body.chip)) {
                return err;
            }
            if (open.empty()) {
                if (rooted) {
                    return Error(ImportProblem::SecondRoot, number, line);
                }
                if (!body.chip.core && body.chip.vec != kDirEast) {
                    return Error(ImportProblem::BadRoot, number, line);
                }
                rooted = true;
            } else if (chips_.size() == static_cast<size_t>(kMapCells)) {
                // Each block takes a cell of its own; the map has no more.
                return Error(ImportProblem::NoRoomForChip, number, line);
            }
            for (const Value* v : {&body.chip.angle, &body.chip.power}) {
                if (v->variable >= 0) {
                    const int16_t cell = variables_[static_cast<size_t>(v->variable)].cell;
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
    std::optional<ImportError> PlaceChips() {
        map_ = std::make_unique<ChipMap>();
        InitMap(*map_);
        std::vector<int16_t> cells(chips_.size(), kCoreCell);
        for (size_t i = 0; i < chips_.size(); ++i) {
            const BodyChip& body = chips_[i];
            const ChipLine& chip = body.chip;
            int16_t cell = kCoreCell;
            if (body.parent >= 0) {
                const int16_t parent = cells[static_cast<size_t>(body.parent)];
                cell = Place(chip, parent);
                if (cell < 0) {
                    return Error(ImportProblem::NoRoomForChip, body.line, body.text);
                }
                (*map_)[static_cast<size_t>(parent)].AddChild(cell, chip.vec);
                (*map_)[static_cast<size_t>(cell)].Mother = parent;
            }
            cells[i] = cell;
            taken_[static_cast<size_t>(cell)] = true;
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

    std::optional<ImportError> Script() {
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
    std::array<bool, kKeys> seenKey_{};
    bool seenDummy_ = false;
};

} // namespace

ImportResult ImportModelText(std::string_view text) {
    return Reader(text).Run();
}

} // namespace qve
