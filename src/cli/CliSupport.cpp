#include "CliSupport.h"

#include "io/FileAccess.h"
#include "io/Messages.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include <unistd.h>

namespace qve::cli {

namespace {

// Written with write(2) so that a failure can name the system's reason.
int WriteStdout(const Tool& tool, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Complain(tool, StdoutErrorText(FileResult::FromErrno(errno).reason));
            return kExitFailed;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return kExitOk;
}

} // namespace

void Complain(const Tool& tool, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", tool.name, text.c_str());
}

int Deliver(const Tool& tool, const std::string& output, std::string_view bytes) {
    if (output == "-") {
        return WriteStdout(tool, bytes);
    }
    if (const FileResult written = CommitFile(output, bytes); !written.ok) {
        Complain(tool, WriteErrorText(output, written.reason));
        return kExitFailed;
    }
    return kExitOk;
}

int Main(const Tool& tool, int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\n", tool.usage);
        return kExitOk;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "%s\n", tool.usage);
        return kExitUsage;
    }
    const std::string input = argv[1];
    const std::string output = argc == 3 ? argv[2] : "-";
    // An option where a file name belongs is a mistake, not a file to read.
    if (input.empty() || input[0] == '-' || output.empty() ||
        (output.size() > 1 && output[0] == '-' && output[1] == '-')) {
        std::fprintf(stderr, "%s\n", tool.usage);
        return kExitUsage;
    }
    IgnoreFileSizeSignal();
    // Replacing the input with what was made from it would lose it.
    if (output != "-" && SameFile(input, output)) {
        Complain(tool, SameFileText(input, output));
        return kExitFailed;
    }
    try {
        return tool.run(tool, input, output);
    } catch (const std::bad_alloc&) {
        Complain(tool, OutOfMemoryText());
        return kExitFailed;
    }
}

} // namespace qve::cli
