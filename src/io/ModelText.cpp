// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelText.h"

#include "model/LinkWalk.h"
#include "model/NumText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qve {

namespace {

// The memory a text is built in, kept from one export to the next: a text of
// a long chain runs to hundreds of kilobytes (a tab per level on every
// block's two lines), and memory of that size freshly taken for every export
// costs a page fault for every page written, far more than the writing.
struct TextBuffer {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
};

// Builds a text in a buffer made at least as large as the text may need, and
// grown only should it still fall short; the small pieces of a line are copied
// in place, without a call into the string class per piece.
class TextWriter {
  public:
    TextWriter(TextBuffer& buffer, size_t need) : buf_(buffer) {
        if (buf_.capacity < need) {
            buf_.data = std::make_unique_for_overwrite<char[]>(need);
            buf_.capacity = need;
        }
    }

    template <size_t N> void Put(const char (&literal)[N]) {
        std::memcpy(Room(N - 1), literal, N - 1);
        used_ += N - 1;
    }
    void Put(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Tabs(size_t n) {
        std::memset(Room(n), '\t', n);
        used_ += n;
    }
    void Num(double v) {
        char* at = Room(kNumTextRoom);
        used_ += static_cast<size_t>(WriteNumText(at, v) - at);
    }
    void Int(int v) {
        char* at = Room(kNumTextRoom);
        used_ += static_cast<size_t>(WriteIntText(at, v) - at);
    }
    void Line(std::string_view text) {
        Put(text);
        Put("\r\n");
    }
    size_t Size() const { return used_; }
    char Back() const { return buf_.data[used_ - 1]; }
    void DropBack() { --used_; }
    std::string_view View() const { return std::string_view(buf_.data.get(), used_); }

  private:
    // Where n more characters go, growing the buffer when they do not fit.
    char* Room(size_t n) {
        if (buf_.capacity - used_ < n) {
            const size_t capacity = std::max(buf_.capacity * 2, used_ + n);
            auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(bigger.get(), buf_.data.get(), used_);
            buf_.data = std::move(bigger);
            buf_.capacity = capacity;
        }
        return buf_.data.get() + used_;
    }

    TextBuffer& buf_;
    size_t used_ = 0;
};

// A map index as text, from a table made once.
std::string_view IndexDigits(int index) {
    struct Table {
        std::array<std::array<char, 4>, kMapCells> digits{};
        std::array<uint8_t, kMapCells> length{};
        Table() {
            for (int i = 0; i < kMapCells; ++i) {
                char* first = digits[static_cast<size_t>(i)].data();
                length[static_cast<size_t>(i)] =
                    static_cast<uint8_t>(std::to_chars(first, first + 4, i).ptr - first);
            }
        }
    };
    static const Table table;
    return std::string_view(table.digits[static_cast<size_t>(index)].data(),
                            table.length[static_cast<size_t>(index)]);
}

// index is the record's map index as text, worked out once per record.
void PutVariableLine(TextWriter& out, char letter, std::string_view index, double def, double min,
                     double max, double step) {
    out.Put(letter);
    out.Put(index);
    out.Put("(default=");
    out.Num(def);
    out.Put(",min=");
    out.Num(min);
    out.Put(",max=");
    out.Num(max);
    out.Put(",step=");
    out.Num(step);
    out.Put(")\r\n");
}

void PutKeyEntry(TextWriter& out, char letter, std::string_view index, int16_t step) {
    out.Put(',');
    out.Put(letter);
    out.Put(index);
    out.Put("(step=");
    out.Int(step);
    out.Put(')');
}

// The chip tree, written by the walk over the link slots from cell 480
// (WalkModelTree). A slot naming a cell without a chip (the placeholder a Cut
// leaves until the next paste) leaves no trace, like one naming a cell outside
// the map or a chip already written.
class ChipWriter {
  public:
    ChipWriter(const ChipMap& map, TextWriter& out) : map_(map), out_(out) {}

    // The block's opening line, one tab deeper than its parent's; the root's
    // block is one tab deep.
    void Enter(const LinkStep& step) {
        const ChipStat& chip = map_[static_cast<size_t>(step.cell)];
        out_.Tabs(static_cast<size_t>(step.depth) + 1);
        if (chip.ChipType == kTypeCore) {
            out_.Put(KindKeyword(kTypeCore));
        } else {
            const int16_t Vec = step.parent == -1
                                    ? kDirEast
                                    : map_[static_cast<size_t>(step.parent)].GetChildVec(step.slot);
            const size_t start = out_.Size();
            out_.Put(DirectionPrefix(Vec));
            out_.Put(KindKeyword(chip.ChipType));
            PutParameter("angle=", 'a', chip.Angle, HasAngleRange(chip), step.cell);
            if (chip.Color != -1) {
                out_.Put("color=#");
                out_.Put(ColorText(chip.Color));
                out_.Put(',');
            }
            PutParameter("power=", 'p', chip.Power, HasPowerRange(chip), step.cell);
            // The comma after the last parameter goes; a chip without parameters
            // ends in its "(".
            if (out_.Size() > start && out_.Back() != '(') {
                out_.DropBack();
            }
        }
        out_.Put("){\r\n");
    }

    void Leave(const LinkStep& step) {
        ++ChipSum;
        out_.Tabs(static_cast<size_t>(step.depth) + 1);
        out_.Put("}\r\n");
    }

    int16_t ChipSum = 0;

  private:
    // "angle=" or "power=" and its value, then a comma: the variable's name when
    // the record has a range, else the fixed value; nothing when all are 0.
    void PutParameter(const char (&name)[7], char letter, double value, bool hasRange,
                      int16_t num) {
        if (value == 0 && !hasRange) {
            return;
        }
        out_.Put(name);
        if (hasRange) {
            out_.Put(letter);
            out_.Put(IndexDigits(num));
        } else {
            out_.Num(value);
        }
        out_.Put(',');
    }

    const ChipMap& map_;
    TextWriter& out_;
};

// The most room the model text of map can take, worked out from counts alone
// (a walk of the tree would cost as much as the tabs it counts), so that the
// text never outgrows its buffer on the way. The chip block at depth d carries
// d + 1 tabs on each of its two lines, and no depth exceeds the number of
// chips; the room never written is never touched.
size_t TextRoom(const ChipMap& map) {
    // "a960(default=,min=,max=,step=)" and the line's end, with its four numbers.
    constexpr size_t kVariableLine = 40 + 4 * kNumTextRoom;
    // ",a960(step=)" with its step.
    constexpr size_t kKeyEntry = 16 + kNumTextRoom;
    // "E:Rudderf(angle=,color=#RRGGBB,power=){" and "}" with their line ends and
    // two numbers; the tabs are counted apart.
    constexpr size_t kBlockLines = 64 + 2 * kNumTextRoom;
    // The section lines, the dummy variable and each key line's start.
    constexpr size_t kFixed = 256 + kKeys * (16 + kNumTextRoom);
    size_t ranges = 0;
    size_t chips = 0;
    for (const ChipStat& c : map) {
        ranges += static_cast<size_t>(HasAngleRange(c)) + static_cast<size_t>(HasPowerRange(c));
        chips += static_cast<size_t>(IsChipKindOrCore(c.ChipType));
    }
    // Two lines of 1 + 2 + ... + chips tabs at most.
    const size_t tabs = chips * (chips + 1);
    return kFixed + ranges * (kVariableLine + kKeys * kKeyEntry) + chips * kBlockLines + tabs;
}

} // namespace

std::string ColorText(double stored) {
    return HexText(ColorInTextOrder(ColorBits(stored)));
}

std::optional<ExportProblem> ExportProblemOf(const ChipMap& map) {
    if (!IsChipKindOrCore(map[static_cast<size_t>(kCoreCell)].ChipType)) {
        return ExportProblem::CoreMissing;
    }
    return std::nullopt;
}

ModelExport ExportModel(const ChipMap& map) {
    ModelExport result;
    result.error = ExportProblemOf(map);
    if (result.error) {
        return result;
    }
    // One buffer for each thread that exports, so that exports may run on
    // several threads at once.
    thread_local TextBuffer buffer;
    TextWriter out(buffer, TextRoom(map));
    out.Line("Val{");
    out.Line("Dummy(default=0,min=0,max=0,step=0)");
    for (int i = 0; i < kMapCells; ++i) {
        const ChipStat& c = map[static_cast<size_t>(i)];
        if (HasAngleRange(c)) {
            PutVariableLine(out, 'a', IndexDigits(i), c.Angle, c.MinAngle, c.MaxAngle, c.StepAngle);
        }
        if (HasPowerRange(c)) {
            PutVariableLine(out, 'p', IndexDigits(i), c.Power, c.MinPower, c.MaxPower, c.StepPower);
        }
    }
    out.Line("}");
    out.Line("Key{");
    // One pass over the map for each key line writes it in place, its entries in
    // map index order, a record's angle entry before its power entry.
    for (int16_t k = 0; k < kKeys; ++k) {
        out.Int(k);
        out.Put(":Dummy(step=0)");
        for (int i = 0; i < kMapCells; ++i) {
            const ChipStat& c = map[static_cast<size_t>(i)];
            if (c.GetKeyAngle(k) != 0 && HasAngleRange(c)) {
                PutKeyEntry(out, 'a', IndexDigits(i), c.GetKeyAngle(k));
            }
            if (c.GetKeyPower(k) != 0 && HasPowerRange(c)) {
                PutKeyEntry(out, 'p', IndexDigits(i), c.GetKeyPower(k));
            }
        }
        out.Put("\r\n");
    }
    out.Line("}");
    out.Line("Body {");
    ChipWriter writer(map, out);
    WalkModelTree(map, writer);
    result.ChipSum = writer.ChipSum;
    out.Line("}");
    out.Line("Script {");
    out.Line("}");
    result.text = out.View();
    return result;
}

} // namespace qve
