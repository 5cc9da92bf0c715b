// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSupport.h"

#include "commands/ModelCheck.h"
#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ProgramOutput.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace qve::cli {

// Each complaint goes through ProgramLine with the tool's name, so every line on standard error
// says which tool spoke.
void Complain(const Tool& tool, const std::string& text) {
    ProgramLine(tool.name, text);
}

// "-" is the only name taken for standard output. Any other name is committed as a file. Either
// way the result is kExitOk or kExitFailed, with exactly one complaint on failure.
int Deliver(const Tool& tool, const std::string& output, std::string_view bytes) {
    // Standard output is written as the text goes, with write(2), so that a
    // failure names the system's reason.
    if (output == "-") {
        if (const FileResult written = WriteAll(STDOUT_FILENO, bytes); !written.ok()) {
            Complain(tool, StdoutErrorText(written));
            return kExitFailed;
        }
        return kExitOk;
    }
    // The complaint names the output file as well as the reason the commit failed.
    if (const FileResult written = CommitFile(output, bytes); !written.ok()) {
        Complain(tool, WriteErrorText(output, written));
        return kExitFailed;
    }
    return kExitOk;
}

// The whole report is built first and sent in one Deliver to standard output. When that write
// fails, its kExitFailed wins over kExitFound.
int ReportFindings(const Tool& tool, const std::string& input, const std::vector<Finding>& findings,
                   const ChipLines* lines, const std::vector<std::string>& notes) {
    std::string said;
    for (const std::string& note : notes) {
        (said += note) += '\n';
    }
    for (const Finding& finding : findings) {
        // lines is null for a project file, which has no model text lines. Each finding is put
        // behind the input's name.
        said += ProjectNoteLine(input, FindingText(finding, lines)) + "\n";
    }
    if (const int delivered = Deliver(tool, "-", said); delivered != kExitOk) {
        return delivered;
    }
    // Notes count as much as findings: one import warning and no findings still gives kExitFound.
    return findings.empty() && notes.empty() ? kExitOk : kExitFound;
}

// Help, version and usage are answered before anything touches a file. Only Convert is tested for
// writing over its own input, because Check writes nothing.
int Main(const Tool& tool, int argc, char** argv) {
    const CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help:
        return PrintAnswer(tool.name, std::string(tool.usage) + "\n" + tool.help);
    case CommandLine::Action::Version:
        return PrintAnswer(tool.name, std::string(tool.name) + " " + QVE_VERSION + "\n");
    case CommandLine::Action::Usage:
        // A usage error with no unknown option, such as no input or three file names, prints only
        // the bare usage line, without the tool's name in front.
        if (line.unknownOption.empty()) {
            std::fprintf(stderr, "%s\n", tool.usage);
        } else {
            Complain(tool, UnknownOptionText(line.unknownOption, tool.usage));
        }
        return kExitUsage;
    case CommandLine::Action::Check:
    case CommandLine::Action::Convert:
        break;
    }
    // This is done before any file is written, so that going over a file-size limit shows as a
    // failed write that Deliver reports, rather than ending the process.
    IgnoreFileSizeSignal();
    if (line.action == CommandLine::Action::Check) {
        // Running out of memory becomes one complaint and kExitFailed instead of an uncaught
        // exception.
        try {
            return tool.check(tool, line.input);
        } catch (const std::bad_alloc&) {
            Complain(tool, OutOfMemoryText());
            return kExitFailed;
        }
    }
    // Replacing the input with what was made from it would lose it.
    if (line.output != "-" && SameFile(line.input, line.output)) {
        Complain(tool, SameFileText(line.input, line.output));
        return kExitFailed;
    }
    try {
        return tool.run(tool, line.input, line.output);
    } catch (const std::bad_alloc&) {
        Complain(tool, OutOfMemoryText());
        return kExitFailed;
    }
}

// Words are scanned once, and the first unknown option returns at once. So "--bogus --help"
// reports --bogus instead of showing help.
CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    bool help = false;
    bool version = false;
    bool check = false;
    for (const std::string& word : args) {
        // A word is a file name after "--", or when it is "-" alone, empty, or not started by '-'.
        // That keeps "-" usable as the output.
        if (optionsEnded || word == "-" || word.empty() || word[0] != '-') {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--check") {
            check = true;
        } else {
            line.action = CommandLine::Action::Usage;
            line.unknownOption = word;
            return line;
        }
    }
    // args.size() counts every word, so "--help --version" is two words and gives Usage.
    if (help || version) {
        // Only alone: "qve-export car.qve -h" is a mistake, not a request.
        line.action = args.size() != 1 ? CommandLine::Action::Usage
                      : help           ? CommandLine::Action::Help
                                       : CommandLine::Action::Version;
        return line;
    }
    // The input is a file to read: standard input is not read, and an empty
    // name names no file.
    if (files.empty() || files.size() > 2 || files[0].empty() || files[0] == "-" ||
        (files.size() == 2 && files[1].empty())) {
        line.action = CommandLine::Action::Usage;
        return line;
    }
    // The check writes nothing, so it takes no output.
    if (check && files.size() != 1) {
        line.action = CommandLine::Action::Usage;
        return line;
    }
    line.action = check ? CommandLine::Action::Check : CommandLine::Action::Convert;
    line.input = files[0];
    // A missing output means standard output.
    line.output = files.size() == 2 ? files[1] : "-";
    return line;
}

} // namespace qve::cli
