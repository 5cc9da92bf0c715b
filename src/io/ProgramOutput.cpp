// SPDX-License-Identifier: GPL-3.0-or-later
// Standard output and standard error of the three programs.
#include "io/ProgramOutput.h"

#include "io/ExitCodes.h"
#include "io/FileAccess.h"
#include "io/Messages.h"

#include <cstdio>

#include <unistd.h>

namespace qve {

std::string UnknownOptionText(const std::string& word, const std::string& usage) {
    return "オプション" + Quoted(word) + "はありません。 " + usage;
}

void ProgramLine(std::string_view program, std::string_view text) {
    std::string line;
    line.reserve(program.size() + text.size() + 3);
    line.append(program).append(": ").append(text).push_back('\n');
    std::fputs(line.c_str(), stderr);
}

int PrintAnswer(std::string_view program, std::string_view text) {
    // write(2) rather than stdio: a text held in a buffer would fail only at
    // exit, after the status is decided.
    if (const FileResult written = WriteAll(STDOUT_FILENO, text); !written.ok()) {
        ProgramLine(program, StdoutErrorText(written));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace qve
