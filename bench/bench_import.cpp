// SPDX-License-Identifier: GPL-3.0-or-later
// The model text import of the full map's export, against splitting the same
// text into lines and reading its numbers with std::from_chars: the least any
// reader of the text has to do.
#include "Figures.h"
#include "Fixtures.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <string>
#include <variant>

using namespace qve;

namespace {

std::string FullMapText() {
    auto map = std::make_unique<ChipMap>();
    bench::BuildFullMap(*map);
    return ExportModel(*map).text;
}

void BM_ImportFullMap(benchmark::State& state) {
    const std::string text = FullMapText();
    for (auto _ : state) {
        ImportResult result = ImportModelText(text);
        benchmark::DoNotOptimize(std::get_if<ImportedModel>(&result));
    }
}

// Every run of digits, with its sign, point and exponent, read as a double; hex
// colours are read as digits too, which only makes the baseline do more.
void BM_ModelTextSplitAndFromChars(benchmark::State& state) {
    const std::string text = FullMapText();
    for (auto _ : state) {
        double sum = 0;
        bench::ForEachLine(text, [&sum](const char* p, const char* end) {
            while (p < end) {
                if ((*p >= '0' && *p <= '9') || *p == '-') {
                    double v = 0;
                    const auto res = std::from_chars(p, end, v);
                    sum += v;
                    p = res.ptr > p ? res.ptr : p + 1;
                } else {
                    ++p;
                }
            }
        });
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

QVE_FIGURE(9, "model text import of the full map's export / split into lines + std::from_chars",
           BM_ImportFullMap, BM_ModelTextSplitAndFromChars, 1.6);

int main(int argc, char** argv) {
    return qve::bench::RunFigures(argc, argv);
}
