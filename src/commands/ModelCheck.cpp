// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ModelCheck.h"

#include "io/Messages.h"
#include "io/ModelText.h"
#include "model/ModelTree.h"
#include "model/NumText.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace qve {

namespace {

using CellFlags = std::array<bool, kMapCells>;

// The cell that the side vec of cell m is on the map, in m's own row for east
// and west; -1 at the map's edge.
int16_t SideCell(int16_t m, int16_t vec) {
    const int row = m / kMapSide;
    const int col = m % kMapSide;
    switch (vec) {
    case kDirEast:
        return col + 1 < kMapSide ? static_cast<int16_t>(m + 1) : int16_t{-1};
    case kDirWest:
        return col > 0 ? static_cast<int16_t>(m - 1) : int16_t{-1};
    case kDirSouth:
        return row + 1 < kMapSide ? static_cast<int16_t>(m + kMapSide) : int16_t{-1};
    case kDirNorth:
        return row > 0 ? static_cast<int16_t>(m - kMapSide) : int16_t{-1};
    default:
        return -1;
    }
}

bool IsDirection(int16_t vec) {
    return vec >= kDirEast && vec <= kDirNorth;
}

// What the walk of the model text finds on its way: the chips it writes, and
// the links and places that differ from what the map shows.
class TreeCheck {
  public:
    // With gamePlaces, the chips stand where the game puts them, not in their
    // cells: a model text's.
    TreeCheck(const ChipMap& map, std::vector<Finding>& out, bool gamePlaces = false)
        : map_(map), out_(out), gamePlaces_(gamePlaces) {}

    void Enter(const LinkStep& step) {
        written[static_cast<size_t>(step.cell)] = true;
        parentOf_[static_cast<size_t>(step.cell)] = step.parent;
        ++blocks;
        const int16_t type = map_[static_cast<size_t>(step.cell)].ChipType;
        if (step.parent == -1) {
            if (type != kTypeCore) {
                Add(FindingKind::RootNotCore, step.cell);
            }
            if (gamePlaces_) {
                Stand(step.cell, GamePlace{0, 0});
            }
            return;
        }
        if (type == kTypeCore) {
            Add(FindingKind::NestedCore, step.cell);
        }
        const int16_t vec = map_[static_cast<size_t>(step.parent)].GetChildVec(step.slot);
        if (gamePlaces_) {
            // A copy of the core names no side: where the game puts it, and
            // what hangs on it, is not said.
            const auto& from = placeOf_[static_cast<size_t>(step.parent)];
            if (from && IsDirection(vec) && type != kTypeCore) {
                Stand(step.cell, GamePlace{from->x + (vec == kDirEast) - (vec == kDirWest),
                                           from->y + (vec == kDirSouth) - (vec == kDirNorth)});
            }
            return;
        }
        if (IsDirection(vec) && SideCell(step.parent, vec) != step.cell) {
            Finding& f = Add(FindingKind::AwayFromParent, step.cell);
            f.other = step.parent;
            f.vec = vec;
        }
    }

    // A used slot the text leaves out: only one that names a chip matters, and
    // that chip was written before, under its first link.
    void Skip(int16_t parent, int16_t slot) {
        const ChipStat& rec = map_[static_cast<size_t>(parent)];
        const int16_t child = rec.GetChildVal(slot);
        if (!InMap(child) || !IsChipKindOrCore(map_[static_cast<size_t>(child)].ChipType)) {
            return;
        }
        const int16_t vec = rec.GetChildVec(slot);
        // The same link twice changes nothing the application sees.
        if (parentOf_[static_cast<size_t>(child)] == parent && SameSide(parent, child, vec)) {
            return;
        }
        Finding& f = Add(FindingKind::SecondLink, child);
        f.other = parent;
        f.vec = vec;
    }

    CellFlags written{};
    int blocks = 0;

  private:
    // A place in the game: columns east, rows south of the root's.
    struct GamePlace {
        int x = 0;
        int y = 0;
        auto operator<=>(const GamePlace&) const = default;
    };

    // cell stands at place; a chip that stands there already is said.
    void Stand(int16_t cell, GamePlace place) {
        placeOf_[static_cast<size_t>(cell)] = place;
        const auto [there, free] = standing_.emplace(place, cell);
        if (!free) {
            Finding& f = Add(FindingKind::SamePlace, cell);
            f.other = there->second;
            f.otherType = map_[static_cast<size_t>(there->second)].ChipType;
        }
    }

    // True when parent's first written link to child is on side vec.
    bool SameSide(int16_t parent, int16_t child, int16_t vec) const {
        const ChipStat& rec = map_[static_cast<size_t>(parent)];
        // Counted in int: ChildNum may be 32767, where a 16-bit count never ends.
        for (int s = 0; s <= rec.ChildNum; ++s) {
            if (rec.GetChildVal(static_cast<int16_t>(s)) == child) {
                return rec.GetChildVec(static_cast<int16_t>(s)) == vec;
            }
        }
        return false;
    }

    Finding& Add(FindingKind kind, int16_t cell) {
        Finding f;
        f.kind = kind;
        f.cell = cell;
        f.type = map_[static_cast<size_t>(cell)].ChipType;
        out_.push_back(f);
        return out_.back();
    }

    const ChipMap& map_;
    std::vector<Finding>& out_;
    std::array<int16_t, kMapCells> parentOf_{};
    const bool gamePlaces_;
    // Where each chip entered stands in the game, and the first chip on each
    // place; only with gamePlaces_.
    std::array<std::optional<GamePlace>, kMapCells> placeOf_{};
    std::map<GamePlace, int16_t> standing_;
};

// The chips the tree does not reach, one finding for each group of them that
// hangs together: the chip at its top, with the number of chips behind it.
void Unattached(const ChipMap& map, const CellFlags& written, std::vector<Finding>& out) {
    auto loose = [&](int16_t m) {
        return InMap(m) && !written[static_cast<size_t>(m)] &&
               IsChipKindOrCore(map[static_cast<size_t>(m)].ChipType);
    };
    // A loose chip that another loose chip links to is behind it.
    CellFlags behind{};
    for (int16_t m = 0; m < kMapCells; ++m) {
        if (!loose(m)) {
            continue;
        }
        const ChipStat& rec = map[static_cast<size_t>(m)];
        for (int s = 0; s <= rec.ChildNum; ++s) {
            const int16_t child = rec.GetChildVal(static_cast<int16_t>(s));
            if (child != m && loose(child)) {
                behind[static_cast<size_t>(child)] = true;
            }
        }
    }
    CellFlags covered{};
    struct Group {
        decltype(loose)& isLoose;
        CellFlags& covered;
        int count = 0;
        bool Follows(int16_t child) const {
            return isLoose(child) && !covered[static_cast<size_t>(child)];
        }
        void Enter(const LinkStep& step) {
            covered[static_cast<size_t>(step.cell)] = true;
            ++count;
        }
    };
    auto report = [&](int16_t top) {
        Group group{loose, covered};
        WalkLinks(map, top, group);
        Finding f;
        f.kind = FindingKind::Unattached;
        f.cell = top;
        f.type = map[static_cast<size_t>(top)].ChipType;
        f.count = group.count - 1;
        out.push_back(f);
    };
    // First the tops of the groups; then what is left, loops with no top.
    for (int16_t m = 0; m < kMapCells; ++m) {
        if (loose(m) && !behind[static_cast<size_t>(m)]) {
            report(m);
        }
    }
    for (int16_t m = 0; m < kMapCells; ++m) {
        if (loose(m) && !covered[static_cast<size_t>(m)]) {
            report(m);
        }
    }
}

bool AnyKey(const ChipStat& c, bool angle) {
    for (int16_t k = 0; k < kKeys; ++k) {
        if ((angle ? c.GetKeyAngle(k) : c.GetKeyPower(k)) != 0) {
            return true;
        }
    }
    return false;
}

// The findings about one chip's own values, as the variable and key sections
// are written from them.
void Values(const ChipStat& c, int16_t cell, std::vector<Finding>& out) {
    Finding f;
    f.cell = cell;
    f.type = c.ChipType;
    if (c.ChipType == kTypeCore) {
        // The core's block names no value, and its variables move nothing.
        f.kind = FindingKind::CoreValuesUnused;
        f.coreAngle = c.Angle != 0 || HasAngleRange(c);
        f.corePower = c.Power != 0 || HasPowerRange(c);
        f.coreColor = c.Color != -1;
        f.coreKeys = AnyKey(c, true) || AnyKey(c, false);
        if (f.coreAngle || f.corePower || f.coreColor || f.coreKeys) {
            out.push_back(f);
        }
        return;
    }
    for (const bool angle : {true, false}) {
        f.angle = angle;
        const bool ranged = angle ? HasAngleRange(c) : HasPowerRange(c);
        f.value = angle ? c.Angle : c.Power;
        f.min = angle ? c.MinAngle : c.MinPower;
        f.max = angle ? c.MaxAngle : c.MaxPower;
        if (!ranged) {
            if (AnyKey(c, angle)) {
                f.kind = FindingKind::KeysWithoutRange;
                out.push_back(f);
            }
        } else if (f.min > f.max) {
            f.kind = FindingKind::InvertedRange;
            out.push_back(f);
        } else if (f.value < f.min || f.value > f.max) {
            f.kind = FindingKind::DefaultOutsideRange;
            out.push_back(f);
        }
    }
}

std::string Place(int16_t cell) {
    return CellPlace(cell);
}

std::string_view SideName(int16_t vec) {
    static constexpr std::array<std::string_view, 4> names{"東", "西", "南", "北"};
    return IsDirection(vec) ? names[static_cast<size_t>(vec)] : std::string_view{};
}

std::string ValueName(bool angle) {
    return angle ? "角度" : "パワー";
}

} // namespace

namespace {

std::vector<Finding> Check(const ChipMap& map, bool gamePlaces) {
    std::vector<Finding> out;
    if (ExportProblemOf(map)) {
        Finding f;
        f.kind = FindingKind::CoreMissing;
        f.cell = kCoreCell;
        f.type = map[static_cast<size_t>(kCoreCell)].ChipType;
        out.push_back(f);
    } else {
        TreeCheck tree(map, out, gamePlaces);
        WalkModelTree(map, tree);
        if (tree.blocks > kMaxLoadableChips) {
            Finding f;
            f.kind = FindingKind::TooManyChips;
            f.count = tree.blocks;
            out.push_back(f);
        }
        Unattached(map, tree.written, out);
    }
    for (int16_t m = 0; m < kMapCells; ++m) {
        const ChipStat& c = map[static_cast<size_t>(m)];
        if (IsChipKindOrCore(c.ChipType)) {
            Values(c, m, out);
        } else {
            // The export writes a variable for every range, a cell without a
            // chip included (a model text brought back keeps values there);
            // no chip ever uses it.
            for (const bool angle : {true, false}) {
                if (angle ? HasAngleRange(c) : HasPowerRange(c)) {
                    Finding f;
                    f.kind = FindingKind::ValuesWithoutChip;
                    f.cell = m;
                    f.type = c.ChipType;
                    f.angle = angle;
                    out.push_back(f);
                }
            }
        }
    }
    return out;
}

} // namespace

std::vector<Finding> CheckModel(const ChipMap& map) {
    std::vector<Finding> out = Check(map, false);
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.kind < b.kind;
    });
    return out;
}

std::vector<Finding> CheckModelText(const ChipMap& map, const ChipLines& lines) {
    std::vector<Finding> out = Check(map, true);
    const auto line = [&](const Finding& f) { return f.cell >= 0 ? lines[size_t(f.cell)] : -1; };
    std::stable_sort(out.begin(), out.end(), [&](const Finding& a, const Finding& b) {
        return line(a) != line(b) ? line(a) < line(b) : a.kind < b.kind;
    });
    return out;
}

std::string FindingText(const Finding& f, const ChipLines* lines) {
    // A model text's chip by its line; a cell that holds none by its place.
    const auto where = [lines](int16_t cell) {
        const int line = lines != nullptr ? (*lines)[static_cast<size_t>(cell)] : 0;
        return line > 0 ? IntText(line) + "行目" : Place(cell);
    };
    std::string text;
    if (f.cell >= 0) {
        text = where(f.cell);
        if (const std::string_view kind = KindName(f.type); !kind.empty()) {
            text += " ";
            text += kind;
        }
        text += ": ";
    }
    switch (f.kind) {
    case FindingKind::CoreMissing:
        return text + "コアがないため、モデルを書き出せません。";
    case FindingKind::TooManyChips:
        return text + kTooManyChipsText;
    case FindingKind::RootNotCore:
        return text +
               "コアの代わりにこのチップがモデルの根になり、ゲームのモデルにはコアがありません。";
    case FindingKind::Unattached:
        if (f.count > 0) {
            return text + "どこにもつながっていないため、このチップとその先の" + IntText(f.count) +
                   "個のチップはゲームに現れません。";
        }
        return text + "どこにもつながっていないため、ゲームに現れません。";
    case FindingKind::SecondLink:
        text += where(f.other);
        if (IsDirection(f.vec)) {
            text += "の";
            text += SideName(f.vec);
            text += "側";
        }
        return text + "にもつながっていますが、ゲームではそこには付きません。";
    case FindingKind::AwayFromParent: {
        // The Link tool keeps a chip in its own cell: cutting it and pasting
        // it on the parent's marker puts it where the game shows it.
        const std::string side(SideName(f.vec));
        return text + "マップでは親の" + where(f.other) + "の" + side +
               "隣にありませんが、ゲームでは親の" + side +
               "側に付きます。直すには、このチップを切り取り、親を選んでその" + side +
               "側の印に貼り付けてください。";
    }
    case FindingKind::SamePlace:
        return text + "ゲームでは" + where(f.other) + "の" + std::string(KindName(f.otherType)) +
               "と同じ場所に付き、二つのチップが重なって見えます。";
    case FindingKind::NestedCore:
        return text + "モデルの中にもう一つのコアとして入ります。";
    case FindingKind::CoreValuesUnused: {
        std::string set;
        for (const auto& [on, name] :
             {std::pair{f.coreAngle, "角度"}, std::pair{f.corePower, "パワー"},
              std::pair{f.coreColor, "色"}, std::pair{f.coreKeys, "キー操作"}}) {
            if (on) {
                set += set.empty() ? "" : "・";
                set += name;
            }
        }
        return text + "コアに設定した" + set + "はゲームのモデルに反映されません。";
    }
    case FindingKind::KeysWithoutRange:
        return text + ValueName(f.angle) + "に最大・最小がないため、ゲームではキーで" +
               ValueName(f.angle) + "が変わりません。";
    case FindingKind::InvertedRange:
        return text + ValueName(f.angle) + "の最小" + NumText(f.min) + "が最大" + NumText(f.max) +
               "より大きいため、ゲームで" + ValueName(f.angle) + "が思いどおりに動きません。";
    case FindingKind::DefaultOutsideRange:
        return text + ValueName(f.angle) + "の標準" + NumText(f.value) + "が最小" + NumText(f.min) +
               "から最大" + NumText(f.max) + "までの外にあるため、ゲームでは" + ValueName(f.angle) +
               "が範囲の外から始まります。";
    case FindingKind::ValuesWithoutChip:
        return text + "チップのないセルに" + ValueName(f.angle) +
               "の最大・最小が残っています。モデルテキストには変数として書き出されますが、" +
               "どのチップも使いません。";
    }
    return text;
}

std::string FindingLines(const std::vector<Finding>& findings) {
    std::string lines;
    for (const Finding& f : findings) {
        lines += FindingText(f);
        lines += '\n';
    }
    return lines;
}

std::string CheckSummaryText(const std::vector<Finding>& findings, size_t maxShown) {
    if (findings.empty()) {
        return "モデルを確認しました。ゲームで気になる箇所は見つかりませんでした。";
    }
    std::string text = "モデルを確認しました。ゲームで気になる箇所が" +
                       IntText(static_cast<int>(findings.size())) + "件あります。\n";
    const size_t shown = std::min(findings.size(), maxShown);
    for (size_t i = 0; i < shown; ++i) {
        text += '\n';
        text += FindingText(findings[i]);
    }
    if (shown < findings.size()) {
        text += "\n\nほかの" + IntText(static_cast<int>(findings.size() - shown)) +
                "件は詳細にあります。";
    }
    return text;
}

} // namespace qve
