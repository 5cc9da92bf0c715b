// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's command line, read before Qt starts: no window is created and no
// display is needed to refuse a wrong one.
#include <optional>
#include <string>
#include <vector>

namespace qve {

// The one line shown on standard error for a wrong command line.
inline constexpr const char* kStartUsage =
    "使い方: qve [-h|--help] [--version] [PROJECT.qve|MODEL.txt]";

struct StartArguments {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The project file to open once the window is up, as it was given.
    std::optional<std::string> projectFile;
    // Usage: the word taken for an unknown option, if that is what is wrong.
    std::string unknownOption;
    // What QApplication gets: the program name and the toolkit options passed
    // through, nothing else.
    std::vector<std::string> qtArguments;
};

// args[0] is the program name. At most one project file; --help (or -h) and
// --version alone; "--" ends the options; any other word that starts with '-' and is not
// one of the toolkit options below is an unknown option.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// The text of --help.
std::string StartHelpText();

// No window can be shown (kExitFailed): the platform Qt would show it on
// cannot be loaded or cannot reach its display. The one line on standard
// error then, with the platform's own reason.
std::string NoDisplayText(const std::string& reason);

} // namespace qve
