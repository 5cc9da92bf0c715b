// SPDX-License-Identifier: GPL-3.0-or-later
// The model text export and the project file reader on the full map, each
// against the bare number conversions they cannot do without; the reader on a
// project file with a long tail of other data after its last record, against
// the same project alone; and the model check of the full map against reading
// its project file, which the check costs less than wherever it runs.
#include "Figures.h"
#include "Fixtures.h"
#include "commands/ModelCheck.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

using namespace qve;

namespace {

std::unique_ptr<ChipMap> FullMap() {
    auto map = std::make_unique<ChipMap>();
    bench::BuildFullMap(*map);
    return map;
}

void BM_ExportFullMap(benchmark::State& state) {
    auto map = FullMap();
    for (auto _ : state) {
        ModelExport out = ExportModel(*map);
        benchmark::DoNotOptimize(out.text.data());
    }
}

// The numbers the export writes, in the same amounts, with std::to_chars into
// one buffer: per record its variable lines (index and four values for a range),
// its key entries (index and step for each step that is not 0) and its chip line
// (index for a variable name, and the colour).
void BM_ToCharsSameNumbers(benchmark::State& state) {
    auto map = FullMap();
    std::string buffer(1 << 20, '\0');
    for (auto _ : state) {
        char* p = buffer.data();
        char* end = buffer.data() + buffer.size();
        for (int i = 0; i < kMapCells; ++i) {
            const ChipStat& c = (*map)[i];
            const bool angleRange = c.MaxAngle != 0 || c.MinAngle != 0;
            const bool powerRange = c.MaxPower != 0 || c.MinPower != 0;
            if (angleRange) {
                p = std::to_chars(p, end, i).ptr;
                for (double v : {c.Angle, c.MinAngle, c.MaxAngle, c.StepAngle}) {
                    p = std::to_chars(p, end, v).ptr;
                }
                p = std::to_chars(p, end, i).ptr;
            }
            if (powerRange) {
                p = std::to_chars(p, end, i).ptr;
                for (double v : {c.Power, c.MinPower, c.MaxPower, c.StepPower}) {
                    p = std::to_chars(p, end, v).ptr;
                }
                p = std::to_chars(p, end, i).ptr;
            }
            for (int16_t k = 0; k < kKeys; ++k) {
                if (angleRange && c.GetKeyAngle(k) != 0) {
                    p = std::to_chars(p, end, i).ptr;
                    p = std::to_chars(p, end, c.GetKeyAngle(k)).ptr;
                }
                if (powerRange && c.GetKeyPower(k) != 0) {
                    p = std::to_chars(p, end, i).ptr;
                    p = std::to_chars(p, end, c.GetKeyPower(k)).ptr;
                }
            }
            if (c.Color != -1) {
                p = std::to_chars(p, end, static_cast<uint32_t>(c.Color), 16).ptr;
            }
        }
        benchmark::DoNotOptimize(p);
    }
}

void BM_ReadFullMap(benchmark::State& state) {
    const std::string text = ProjectText(*FullMap(), kFileVersion);
    for (auto _ : state) {
        ReadResult result = ParseProject(text, kFileVersion);
        benchmark::DoNotOptimize(std::get_if<0>(&result));
    }
}

// The same bytes split into lines, each line parsed with std::from_chars.
void BM_SplitAndFromChars(benchmark::State& state) {
    const std::string text = ProjectText(*FullMap(), kFileVersion);
    for (auto _ : state) {
        double sum = 0;
        bench::ForEachLine(text, [&sum](const char* first, const char* last) {
            if (first < last && *first == ' ') {
                ++first;
            }
            double v = 0;
            std::from_chars(first, last, v);
            sum += v;
        });
        benchmark::DoNotOptimize(sum);
    }
}

// The full map's project file, once alone and once followed by 100 MiB of lines
// of 'x', written to a folder of their own under the temporary folder when a
// figure first needs them and removed when the program ends.
class ProjectFiles {
  public:
    static constexpr size_t kTrailingBytes = size_t{100} << 20;

    ProjectFiles() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qve-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        dir_ = pattern;
        const std::string text = ProjectText(*FullMap(), kFileVersion);
        alone_ = (dir_ / "alone.qve").string();
        trailing_ = (dir_ / "trailing.qve").string();
        std::ofstream(alone_, std::ios::binary) << text;
        std::ofstream out(trailing_, std::ios::binary);
        out << text;
        const std::string line = std::string(62, 'x') + "\r\n";
        for (size_t n = 0; n < kTrailingBytes; n += line.size()) {
            out << line;
        }
        ok_ = static_cast<bool>(out.flush());
    }
    ~ProjectFiles() {
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }
    ProjectFiles(const ProjectFiles&) = delete;
    ProjectFiles& operator=(const ProjectFiles&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Alone() const { return alone_; }
    const std::string& Trailing() const { return trailing_; }

  private:
    std::filesystem::path dir_;
    std::string alone_, trailing_;
    bool ok_ = false;
};

const ProjectFiles& Files() {
    static const ProjectFiles files;
    return files;
}

void ReadFile(benchmark::State& state, const std::string& path) {
    if (!Files().Ok()) {
        state.SkipWithError("cannot write the project files to the temporary folder");
        return;
    }
    for (auto _ : state) {
        ReadResult result = ReadProjectFile(path, kFileVersion);
        if (result.index() != 0) {
            state.SkipWithError("the project file was refused");
            break;
        }
        benchmark::DoNotOptimize(std::get_if<0>(&result));
    }
}

void BM_ReadWithTrailingData(benchmark::State& state) {
    ReadFile(state, Files().Trailing());
}

void BM_ReadProjectAlone(benchmark::State& state) {
    ReadFile(state, Files().Alone());
}

void BM_CheckFullMap(benchmark::State& state) {
    auto map = FullMap();
    for (auto _ : state) {
        std::vector<Finding> findings = CheckModel(*map);
        benchmark::DoNotOptimize(findings.data());
    }
}

} // namespace

QVE_FIGURE(3, "model text export of the full map / std::to_chars of the same numbers",
           BM_ExportFullMap, BM_ToCharsSameNumbers, 1.75);
QVE_FIGURE(4, "project file read and check / split into lines + std::from_chars", BM_ReadFullMap,
           BM_SplitAndFromChars, 1.45);
QVE_FIGURE(8, "project file read with 100 MiB after its last record / the project alone",
           BM_ReadWithTrailingData, BM_ReadProjectAlone, 1.1);
QVE_FIGURE(12, "model check of the full map / reading its project file", BM_CheckFullMap,
           BM_ReadProjectAlone, 0.07);

int main(int argc, char** argv) {
    return qve::bench::RunFigures(argc, argv);
}
