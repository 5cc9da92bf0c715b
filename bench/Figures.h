// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A figure is one ratio: a measured side over its baseline, both Google Benchmark
// functions. The two sides run in turns (measured, baseline, measured, ...) so
// that each pair sees the same machine, and the ratio of each pair is one sample;
// scripts/bench reports the median ratio with its spread.
//
// Declaring a figure is one line in a bench program:
//     QVE_FIGURE(3, "export / to_chars of the same numbers", BM_Export, BM_ToChars, 2.0);
// and the program's main hands over to RunFigures.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace qve::bench {

using Side = void (*)(benchmark::State&);

int DeclareFigure(int number, const char* title, Side measured, Side baseline, double target);
// A figure of amounts other than time (bytes, say): each side gives its amount
// for an iteration with state.SetIterationTime(amount), and the ratio is theirs.
int DeclareAmountFigure(int number, const char* title, Side measured, Side baseline, double target);

// Runs every figure declared in the program and prints one JSON object a line per
// figure: its number, its title, its target and the per-iteration real times of both sides in
// microseconds, pair by pair. Takes --pairs=N (default 15) and --side_time=S, the
// least time in seconds that one side runs for (default 0.05); other arguments go
// to Google Benchmark (--benchmark_filter=N picks figure N, any other text the
// figures whose titles hold it).
int RunFigures(int argc, char** argv);

// A JSON list of the numbers, as the figures' lines print them.
std::string JsonList(const std::vector<double>& values);

} // namespace qve::bench

#define QVE_FIGURE_JOIN2(a, b) a##b
#define QVE_FIGURE_JOIN(a, b) QVE_FIGURE_JOIN2(a, b)
#define QVE_FIGURE(number, title, measured, baseline, target)                                      \
    [[maybe_unused]] static const int QVE_FIGURE_JOIN(qveFigure, __LINE__) =                       \
        ::qve::bench::DeclareFigure(number, title, measured, baseline, target)
#define QVE_AMOUNT_FIGURE(number, title, measured, baseline, target)                               \
    [[maybe_unused]] static const int QVE_FIGURE_JOIN(qveFigure, __LINE__) =                       \
        ::qve::bench::DeclareAmountFigure(number, title, measured, baseline, target)
