// The model text export and the project file reader on the full map, each
// against the bare number conversions they cannot do without.
#include "Fixtures.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <charconv>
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
BENCHMARK(BM_ExportFullMap);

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
            for (int16_t k = 0; k < 10; ++k) {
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
BENCHMARK(BM_ToCharsSameNumbers);

void BM_ReadFullMap(benchmark::State& state) {
    const std::string text = ProjectText(*FullMap(), kFileVersion);
    for (auto _ : state) {
        ReadResult result = ParseProject(text, kFileVersion);
        benchmark::DoNotOptimize(std::get_if<0>(&result));
    }
}
BENCHMARK(BM_ReadFullMap);

// The same bytes split into lines, each line parsed with std::from_chars.
void BM_SplitAndFromChars(benchmark::State& state) {
    const std::string text = ProjectText(*FullMap(), kFileVersion);
    for (auto _ : state) {
        double sum = 0;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t eol = text.find('\n', pos);
            if (eol == std::string::npos) {
                eol = text.size();
            }
            const char* first = text.data() + pos;
            if (*first == ' ') {
                ++first;
            }
            double v = 0;
            std::from_chars(first, text.data() + eol, v);
            sum += v;
            pos = eol + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplitAndFromChars);

} // namespace

BENCHMARK_MAIN();
