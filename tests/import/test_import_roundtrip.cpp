// SPDX-License-Identifier: GPL-3.0-or-later
// The import's promise over the editor's own models: whatever a long random
// session builds (chips added, placed, linked, cut, pasted and deleted, values,
// ranges, colours and key steps typed into the current chip), exporting it,
// importing the text and exporting the imported map gives the same bytes, and
// so does saving the imported map as a project file and opening it again.
//
// For a longer run set QVE_RANDOM_STEPS to the number of steps per seed.
#include "RandomSession.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"
#include "io/ProjectFile.h"
#include "model/NumText.h"

#include <QtTest>

#include <algorithm>
#include <cfloat>
#include <random>
#include <variant>

using namespace qve;
using namespace qvetest;

namespace {

// Values the panel can store: whatever its number rule reads from a typed text.
const double kValues[] = {
    1,         -1,
    2.5,       -30,
    90,        1000,
    0.15,      1.0 / 3,
    0.1 + 0.2, 25.25,
    1e15,      -1e-5,
    2e-7,      1e300,
    DBL_MAX,   -DBL_MAX,
    5e-324,    123456789012345678.0,
    -0.0,      32767.5,
    1e-4,      0.000123456789012345,
};

// What the chip info panel does to the current chip: store a value, a range, a
// colour or a key step.
void RandomPanelEdit(ChipStat& chip, std::mt19937& rng) {
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&]() {
        return below(3) == 0 ? 0.0 : kValues[below(static_cast<int>(std::size(kValues)))];
    };
    switch (below(6)) {
    case 0:
        chip.Angle = value();
        break;
    case 1:
        chip.MinAngle = value();
        chip.MaxAngle = value();
        chip.StepAngle = value();
        break;
    case 2:
        chip.Power = value();
        chip.MinPower = value();
        chip.MaxPower = value();
        chip.StepPower = value();
        break;
    case 3:
        chip.Color = below(3) == 0 ? -1.0 : static_cast<double>(rng() & 0xFFFFFF);
        break;
    default: {
        static const int16_t kSteps[] = {1, -1, 5, 500, -32768, 32767, 0};
        const int16_t step = kSteps[below(static_cast<int>(std::size(kSteps)))];
        const auto key = static_cast<int16_t>(below(10));
        if (below(2) == 0) {
            chip.SetKeyAngle(key, step);
        } else {
            chip.SetKeyPower(key, step);
        }
    }
    }
}

// Hangs a chip of a random kind beside the current chip, with the view scrolled
// to it: the sessions' deletes, cuts and undos would otherwise keep trees small.
QString Grow(Editor& ed, std::mt19937& rng) {
    const int16_t cur = ed.CurChip();
    ed.H_Change(static_cast<int16_t>(std::clamp(cur % kMapSide - 4, 1, 21)));
    ed.V_Change(static_cast<int16_t>(std::clamp(cur / kMapSide - 4, 1, 21)));
    ed.Command1_Click(static_cast<int16_t>(rng() % 8));
    const int16_t n = Neighbour(cur, static_cast<int>(rng() % 4));
    if (n >= 0 && ed.IsVisible(n)) {
        ed.Chip_Click(ed.MapToChip(n));
    }
    return QStringLiteral("grow from %1 with tool %2").arg(cur).arg(ed.SelTool());
}

// Copies a chip in view with its subtree, the core now and then, and pastes it
// beside the current chip.
QString CopyAndPaste(Editor& ed, std::mt19937& rng) {
    int16_t from = kCoreCell;
    if (rng() % 3 != 0) {
        for (int tries = 0; tries < 20; ++tries) {
            const int16_t m = ed.ChipToMap(static_cast<int16_t>(rng() % kViewCells));
            if (IsChipType(ed.Map()[m].ChipType)) {
                from = m;
                break;
            }
        }
    }
    if (!ed.IsVisible(from)) {
        return QStringLiteral("copy of %1 not in view").arg(from);
    }
    ed.Command1_Click(kToolCopy);
    ed.Chip_Click(ed.MapToChip(from));
    const int16_t n = Neighbour(ed.CurChip(), static_cast<int>(rng() % 4));
    ed.Command1_Click(kToolPaste);
    if (n >= 0 && ed.IsVisible(n)) {
        ed.Chip_Click(ed.MapToChip(n));
    }
    return QStringLiteral("copy %1 and paste on %2").arg(from).arg(n);
}

// Line number and both texts of the first line where a and b differ.
QString FirstDifference(const std::string& a, const std::string& b) {
    const QStringList la = QString::fromStdString(a).split("\r\n");
    const QStringList lb = QString::fromStdString(b).split("\r\n");
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = i < la.size() ? la[i] : QStringLiteral("<end>");
        const QString y = i < lb.size() ? lb[i] : QStringLiteral("<end>");
        if (x != y) {
            return QStringLiteral("line %1: exported %2, re-exported %3").arg(i + 1).arg(x, y);
        }
    }
    return {};
}

// What the sessions reached, so that a change in the driver that stops them
// from reaching the shapes that matter shows up.
struct Reached {
    bool unreachableVariable = false; // a cell-named variable no chip uses
    bool nestedCore = false;
    bool keyEntries = false;
    bool colour = false;
    bool fallbackPlacement = false; // a chip not on its original cell
    bool fullMapRangedCore = false; // no free cell, and a core inside the tree with a range
};

// A full map in which some chips were replaced by pasted copies of the core and
// given ranges: no cell is free, so each such core must find the cell its own
// variables reserve.
void FullMapWithRangedCores(ChipMap& map) {
    FullMap(map);
    for (int16_t m = 7; m < kMapCells; m += 29) {
        ChipStat& core = map[m];
        core.ChipType = kTypeCore;
        if (m % 2 == 0) {
            core.MinAngle = -45;
            core.MaxAngle = 45;
            core.SetKeyAngle(m % 10, 9);
        } else {
            core.Power = 1;
            core.MaxPower = 50;
            core.SetKeyPower(m % 10, -2);
        }
    }
}

} // namespace

class TestImportRoundTrip : public QObject {
    Q_OBJECT
  private slots:
    void session_data();
    void session();
    void reachedTheShapesThatMatter();

  private:
    Reached reached_;
};

void TestImportRoundTrip::session_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<unsigned>("grow"); // share of steps, in percent, that hang a new chip
    QTest::addColumn<bool>("full");     // start from FullMapWithRangedCores
    for (unsigned seed : {3u, 11u, 2025u, 65521u}) {
        QTest::addRow("seed %u", seed) << seed << 45u << false;
    }
    // Mostly growing: trees of hundreds of chips crowd the map, so that chips
    // meet reserved and taken cells.
    for (unsigned seed : {5u, 424242u}) {
        QTest::addRow("seed %u, large trees", seed) << seed << 72u << false;
    }
    for (unsigned seed : {17u, 8191u}) {
        QTest::addRow("seed %u, from a full map with ranged cores", seed) << seed << 45u << true;
    }
}

void TestImportRoundTrip::session() {
    QFETCH(unsigned, seed);
    QFETCH(unsigned, grow);
    QFETCH(bool, full);
    std::mt19937 rng(seed);
    HookCounts counts;
    auto ed = MakeEditor(counts);
    if (full) {
        auto map = std::make_unique<ChipMap>();
        FullMapWithRangedCores(*map);
        ed->ReplaceMap(*map);
    }
    const int steps = StepsPerSeed(1000);
    int checked = 0;
    int largest = 0;
    for (int step = 0; step < steps; ++step) {
        QString what;
        const unsigned action = rng() % 100;
        if (action < 20) {
            const Editor::Edit edit(*ed, EditKind::Panel); // as the panel's buttons store
            RandomPanelEdit(edit.Current(), rng);
            what = QStringLiteral("panel edit on %1").arg(ed->CurChip());
        } else if (action < 20 + grow) {
            what = Grow(*ed, rng);
        } else if (action < 25 + grow) {
            what = CopyAndPaste(*ed, rng);
        } else {
            what = RandomEdit(*ed, rng);
        }
        const QString context =
            QStringLiteral("seed %1 step %2 (%3): ").arg(seed).arg(step).arg(what);

        const ModelExport first = ExportModel(ed->Map());
        if (first.error) {
            continue;
        }
        ImportResult imported = ImportModelText(first.text);
        if (const auto* err = std::get_if<ImportError>(&imported)) {
            QFAIL(qPrintable(context + QStringLiteral("refused at line %1 (%2)")
                                           .arg(err->line)
                                           .arg(QString::fromStdString(err->value))));
        }
        const ImportedModel& model = std::get<ImportedModel>(imported);
        // Values only an unreachable record held stay in its cell, with a warning.
        for (const ImportWarning& warning : model.warnings) {
            QVERIFY2(warning.keptIn >= 0,
                     qPrintable(context + "variable " + QString::fromStdString(warning.name) +
                                " was dropped"));
        }
        const ModelExport second = ExportModel(*model.map);
        QVERIFY2(second.text == first.text,
                 qPrintable(context + FirstDifference(first.text, second.text)));
        QCOMPARE(second.ChipSum, first.ChipSum);
        ++checked;
        largest = std::max<int>(largest, first.ChipSum);

        if (step % 16 == 0) {
            // Saved by the import and opened by the editor.
            ReadResult opened = ParseProject(ProjectText(*model.map, kFileVersion), kFileVersion);
            const auto* map = std::get_if<std::unique_ptr<ChipMap>>(&opened);
            QVERIFY2(map, qPrintable(context + "the imported project does not open"));
            QVERIFY2(ExportModel(**map).text == first.text,
                     qPrintable(context + "the opened project exports other text"));
        }

        Reached& r = reached_;
        r.nestedCore |=
            first.text.find("\tCore(){", first.text.find("Core(){") + 1) != std::string::npos;
        r.keyEntries |=
            first.text.find("(step=", first.text.find("Key{") + 40) < first.text.find("Body {");
        r.colour |= first.text.find("color=#") != std::string::npos;
        for (int16_t m = 0; m < kMapCells; ++m) {
            const ChipStat& was = ed->Map()[m];
            const ChipStat& now = (*model.map)[m];
            const bool ranged = was.MaxAngle != 0 || was.MinAngle != 0;
            r.unreachableVariable |= ranged && !IsChipType(now.ChipType);
            r.fallbackPlacement |= IsChipType(now.ChipType) && !IsChipType(was.ChipType);
            r.fullMapRangedCore |= first.ChipSum == kMapCells && m != kCoreCell &&
                                   was.ChipType == kTypeCore &&
                                   (ranged || was.MaxPower != 0 || was.MinPower != 0);
        }
    }
    QVERIFY(checked > steps / 2);
    QVERIFY(grow < 70 || largest > 50);
}

void TestImportRoundTrip::reachedTheShapesThatMatter() {
    QVERIFY(reached_.unreachableVariable);
    QVERIFY(reached_.nestedCore);
    QVERIFY(reached_.keyEntries);
    QVERIFY(reached_.colour);
    QVERIFY(reached_.fallbackPlacement);
    QVERIFY(reached_.fullMapRangedCore);
}

QTEST_APPLESS_MAIN(TestImportRoundTrip)
#include "test_import_roundtrip.moc"
