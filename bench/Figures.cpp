// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace qve::bench {
namespace {

// One declared figure; its position in Figures(), not its number, is what the side names carry and
// what the reporter uses to find it again.
struct Figure {
    int number;
    std::string title;
    Side measured;
    Side baseline;
    // Printed as given alongside the samples; nothing here compares the ratios with it.
    double target;
    // Its sides report their own amounts (SetIterationTime), not their time.
    bool manual = false;
    // The reporter appends one entry per finished side run, in run order. A side whose run errors
    // adds nothing, so the two lists can differ in length.
    std::vector<double> times[2]; // microseconds per iteration, measured and baseline
};

// A function-local static, so the QVE_FIGURE initializers in other translation units can push
// figures before main without depending on static initialization order.
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

// Each side of each pair is registered as its own benchmark, named
// "<figure>:<side>:<pair>", in the order in which it is to run.
std::string SideName(size_t figure, int side, int pair) {
    // For example, figure 0's baseline side in pair 3 is named "0:1:3".
    return std::to_string(figure) + ":" + std::to_string(side) + ":" + std::to_string(pair);
}

class PairReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }

    // Decodes the name back: stoul reads the digits before the first ':' as the figure index, and
    // the character after that ':' is the side. For example, "2:1:7" gives figure 2, side 1. Only
    // RT_Iteration runs are kept, which leaves out aggregate runs.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const size_t figure = std::stoul(name);
            const int side = name[name.find(':') + 1] - '0';
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", Figures()[figure].title.c_str(),
                             run.error_message.c_str());
                failed_ = true;
                continue;
            }
            // The accumulated real time in seconds is scaled to microseconds per iteration: 0.05 s
            // over 1000 iterations gives 50. Under manual time the accumulated figure is the sum
            // of the SetIterationTime amounts, scaled the same way.
            Figures()[figure].times[side].push_back(run.real_accumulated_time * 1e6 /
                                                    static_cast<double>(run.iterations));
        }
    }

    bool Failed() const { return failed_; }

  private:
    bool failed_ = false;
};

// Escapes only quotes and backslashes; every other character is copied unchanged.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string JsonList(const std::vector<double>& values) {
    std::string out = "[";
    char number[32];
    for (size_t i = 0; i < values.size(); ++i) {
        // Puts ", " before every number but the first, with four decimals: {1.5, 2} becomes
        // "[1.5000, 2.0000]", and an empty vector gives "[]".
        std::snprintf(number, sizeof number, "%s%.4f", i ? ", " : "", values[i]);
        out += number;
    }
    return out + "]";
}

int DeclareFigure(int number, const char* title, Side measured, Side baseline, double target) {
    Figures().push_back(Figure{number, title, measured, baseline, target, false, {}});
    // Returns the count after the push. The macros store it only so that the call runs during
    // static initialization.
    return static_cast<int>(Figures().size());
}

int DeclareAmountFigure(int number, const char* title, Side measured, Side baseline,
                        double target) {
    const int declared = DeclareFigure(number, title, measured, baseline, target);
    // back() is the figure DeclareFigure has just pushed.
    Figures().back().manual = true;
    return declared;
}

int RunFigures(int argc, char** argv) {
    int pairs = 15;
    double sideTime = 0.05;
    std::vector<char*> rest;
    // Starts at 0 so argv[0] lands first in rest, where benchmark::Initialize expects the program
    // name. A --pairs value atoi cannot read yields 0 pairs, so nothing is registered and each
    // line prints empty lists.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
            pairs = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--side_time=", 12) == 0) {
            sideTime = std::atof(argv[i] + 12);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());

    // A filter names a figure by its number or figures by a part of their titles;
    // the sides themselves are registered under names of their own.
    std::string filter = benchmark::GetBenchmarkFilter();
    std::vector<size_t> chosen;
    for (size_t f = 0; f < Figures().size(); ++f) {
        const Figure& figure = Figures()[f];
        // Plain text comparison, not a regular expression: "", "." or "all" take every figure;
        // otherwise the text must equal the figure's number or occur in its title.
        if (filter.empty() || filter == "." || filter == "all" ||
            filter == std::to_string(figure.number) ||
            figure.title.find(filter) != std::string::npos) {
            chosen.push_back(f);
        }
    }
    for (size_t f : chosen) {
        // Registered figure by figure, pair by pair, measured side before baseline, so the two
        // sides alternate in the run order.
        for (int pair = 0; pair < pairs; ++pair) {
            for (int side = 0; side < 2; ++side) {
                auto* run = benchmark::RegisterBenchmark(SideName(f, side, pair).c_str(),
                                                         side == 0 ? Figures()[f].measured
                                                                   : Figures()[f].baseline)
                                ->MinTime(sideTime);
                if (Figures()[f].manual) {
                    // Makes the time reported for this side the sum of the amounts given with
                    // SetIterationTime.
                    run->UseManualTime();
                }
            }
        }
    }
    // The user's filter has already picked the figures and would not match the "f:s:p" side names,
    // so it is replaced with one that runs every registered side.
    benchmark::SetBenchmarkFilter(".");
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (size_t f : chosen) {
        const Figure& figure = Figures()[f];
        // One line per chosen figure, in declaration order, printed even if some side failed.
        std::printf("{\"figure\": %d, \"title\": %s, \"target\": %g, \"measured\": %s, "
                    "\"baseline\": %s}\n",
                    figure.number, Json(figure.title).c_str(), figure.target,
                    JsonList(figure.times[0]).c_str(), JsonList(figure.times[1]).c_str());
    }
    // Returns 1 if any side reported an error.
    return reporter.Failed() ? 1 : 0;
}

} // namespace qve::bench
