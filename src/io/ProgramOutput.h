// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What qve, qve-export and qve-import print outside their work: a complaint on
// standard error, and the answer to --help or --version on standard output,
// which reports a failed write like any other output instead of success.
#include <string>
#include <string_view>

namespace qve {

// One line on standard error: "program: text".
void ProgramLine(std::string_view program, std::string_view text);

// A command line holds an option there is not (qve's or a converter's): named,
// then the usage line.
std::string UnknownOptionText(const std::string& word, const std::string& usage);

// Writes text to standard output; kExitOk when all of it was written, else
// one line on standard error saying why (a full disk, a closed output) and
// kExitFailed.
int PrintAnswer(std::string_view program, std::string_view text);

} // namespace qve
