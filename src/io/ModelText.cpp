#include "ModelText.h"

#include "model/NumText.h"

#include <array>
#include <cmath>
#include <vector>

namespace qve {

namespace {

constexpr int kKeys = 10;

bool HasAngleRange(const ChipStat& c) {
    return c.MaxAngle != 0 || c.MinAngle != 0;
}
bool HasPowerRange(const ChipStat& c) {
    return c.MaxPower != 0 || c.MinPower != 0;
}

// A chip kind or the core: the cells that give a chip block.
bool HoldsChip(int16_t type) {
    return (type >= kTypeChip && type <= kTypeRudderf) || type == kTypeCore;
}

void PutLine(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

std::string VariableLine(char letter, int index, double def, double min, double max, double step) {
    std::string line(1, letter);
    line += IntText(index);
    line += "(default=" + NumText(def) + ",min=" + NumText(min) + ",max=" + NumText(max) +
            ",step=" + NumText(step) + ")";
    return line;
}

std::string KeyEntry(char letter, int index, int16_t step) {
    return std::string(",") + letter + IntText(index) + "(step=" + IntText(step) + ")";
}

// The chip tree: a depth-first walk over the link slots from cell 480. A chip
// is written at most once, so links that form a cycle or name a chip twice
// cannot make the walk run without end.
class ChipWalk {
  public:
    ChipWalk(const ChipMap& map, std::string& out) : map_(map), out_(out) {}

    void WriteChip(const ChipStat& chip, int16_t depth, int16_t num, int16_t Vec) {
        std::string text;
        if (chip.ChipType == kTypeCore) {
            text = KindKeyword(kTypeCore);
        } else {
            text = DirectionPrefix(Vec);
            text += KindKeyword(chip.ChipType);
            if (chip.Angle != 0 || HasAngleRange(chip)) {
                text += HasAngleRange(chip) ? "angle=a" : "angle=";
                text += HasAngleRange(chip) ? IntText(num) : NumText(chip.Angle);
                text += ",";
            }
            if (chip.Color != -1) {
                text += "color=#";
                text += ColorText(chip.Color);
                text += ",";
            }
            if (chip.Power != 0 || HasPowerRange(chip)) {
                text += HasPowerRange(chip) ? "power=p" : "power=";
                text += HasPowerRange(chip) ? IntText(num) : NumText(chip.Power);
                text += ",";
            }
            if (!text.empty() && text.back() != '(') {
                text.pop_back();
            }
        }
        const std::string tabs = GetTab(static_cast<int16_t>(depth - 1));
        PutLine(out_, tabs + text + "){");
        const int16_t last = chip.ChildNum;
        for (int16_t slot = 0; slot <= last && slot >= 0; ++slot) {
            const int16_t child = chip.GetChildVal(slot);
            if (child != -1) {
                WriteChipChild(static_cast<int16_t>(depth + 1), child, chip.GetChildVec(slot));
            }
        }
        ++ChipSum;
        PutLine(out_, tabs + "}");
    }

    // A slot naming a cell outside the map, a cell without a chip (the
    // placeholder a Cut leaves until the next paste) or a chip already written
    // leaves no trace.
    void WriteChipChild(int16_t depth, int16_t num, int16_t Vec) {
        if (!InMap(num) || written_[static_cast<size_t>(num)]) {
            return;
        }
        const ChipStat& chip = map_[static_cast<size_t>(num)];
        if (!HoldsChip(chip.ChipType)) {
            return;
        }
        written_[static_cast<size_t>(num)] = true;
        WriteChip(chip, depth, num, Vec);
    }

    int16_t ChipSum = 0;

  private:
    const ChipMap& map_;
    std::string& out_;
    std::array<bool, kMapCells> written_{};
};

} // namespace

std::string GetTab(int16_t num) {
    return num < 0 ? std::string() : std::string(static_cast<size_t>(num) + 1, '\t');
}

std::string ColorText(double stored) {
    // A colour from the picker is a whole number 0..16777215. Any other number an
    // edited project file brings is rounded and reduced to its low 24 bits, so the
    // model text always gets a colour the Quorvel application can read.
    double low = std::fmod(std::nearbyint(stored), 16777216.0);
    if (!std::isfinite(low)) {
        low = 0;
    }
    if (low < 0) {
        low += 16777216.0;
    }
    const auto c = static_cast<uint32_t>(low);
    return HexText(((c & 0xFFu) << 16) | (c & 0xFF00u) | (c >> 16));
}

ModelExport ExportModel(const ChipMap& map) {
    ModelExport result;
    if (!HoldsChip(map[static_cast<size_t>(kCoreCell)].ChipType)) {
        result.coreMissing = true;
        return result;
    }
    std::string& out = result.text;
    PutLine(out, "Val{");
    PutLine(out, "Dummy(default=0,min=0,max=0,step=0)");
    for (int i = 0; i < kMapCells; ++i) {
        const ChipStat& c = map[static_cast<size_t>(i)];
        if (HasAngleRange(c)) {
            PutLine(out, VariableLine('a', i, c.Angle, c.MinAngle, c.MaxAngle, c.StepAngle));
        }
        if (HasPowerRange(c)) {
            PutLine(out, VariableLine('p', i, c.Power, c.MinPower, c.MaxPower, c.StepPower));
        }
    }
    PutLine(out, "}");
    PutLine(out, "Key{");
    std::array<std::string, kKeys> keys;
    for (int i = 0; i < kMapCells; ++i) {
        const ChipStat& c = map[static_cast<size_t>(i)];
        if (HasAngleRange(c)) {
            for (int16_t k = 0; k < kKeys; ++k) {
                if (c.GetKeyAngle(k) != 0) {
                    keys[static_cast<size_t>(k)] += KeyEntry('a', i, c.GetKeyAngle(k));
                }
            }
        }
        if (HasPowerRange(c)) {
            for (int16_t k = 0; k < kKeys; ++k) {
                if (c.GetKeyPower(k) != 0) {
                    keys[static_cast<size_t>(k)] += KeyEntry('p', i, c.GetKeyPower(k));
                }
            }
        }
    }
    for (int k = 0; k < kKeys; ++k) {
        PutLine(out, IntText(k) + ":Dummy(step=0)" + keys[static_cast<size_t>(k)]);
    }
    PutLine(out, "}");
    PutLine(out, "Body {");
    ChipWalk walk(map, out);
    walk.WriteChipChild(1, kCoreCell, 0);
    result.ChipSum = walk.ChipSum;
    PutLine(out, "}");
    PutLine(out, "Script {");
    PutLine(out, "}");
    return result;
}

} // namespace qve
