// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What qve-export and qve-import share: the command line "INPUT [OUTPUT|-]",
// one line on standard error per complaint, the output committed like every
// other write or sent to standard output, and the same safety at the file
// boundary (no output over its own input, a file-size limit reported as an
// error, memory running out reported, never an abort).
#include "commands/ModelCheck.h"
#include "io/ExitCodes.h"
#include "model/ChipStat.h"

#include <string>
#include <string_view>
#include <vector>

namespace qve::cli {

struct Tool {
    const char* name;  // "qve-export"
    const char* usage; // the whole usage line
    const char* help;  // what --help shows after the usage line
    // Converts input and delivers the result to output ("-": standard output).
    int (*run)(const Tool& tool, const std::string& input, const std::string& output);
    // --check: reads input, prints the model check's findings, writes no file.
    int (*check)(const Tool& tool, const std::string& input);
};

// One line on standard error, behind the tool's name.
void Complain(const Tool& tool, const std::string& text);
// Writes bytes to output: standard output for "-", else a committed file.
int Deliver(const Tool& tool, const std::string& output, std::string_view bytes);
// notes (lines said as they stand, such as the import's warnings), then the
// model check's findings, on standard output, each finding one line behind
// the input's name, a model text's chips named by their lines; kExitFound
// when there are any, kExitOk when none.
int ReportFindings(const Tool& tool, const std::string& input, const std::vector<Finding>& findings,
                   const ChipLines* lines = nullptr, const std::vector<std::string>& notes = {});
// The whole program around tool.run and tool.check.
int Main(const Tool& tool, int argc, char** argv);

// What the words after the program's name ask for. "INPUT [OUTPUT|-]",
// "--check INPUT", or --help, -h or --version alone. Any other word that starts with '-', wherever
// it stands, is an unknown option, unless it is "-" alone or follows "--".
struct CommandLine {
    enum class Action { Convert, Check, Help, Version, Usage };
    Action action = Action::Usage;
    std::string unknownOption; // Usage: the first word taken for an unknown option
    std::string input;
    std::string output; // "-": standard output
};
CommandLine ReadCommandLine(const std::vector<std::string>& args);

} // namespace qve::cli
