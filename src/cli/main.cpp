// qve-export: converts a project file to Quorvel model text without the window,
// with the same reader, checks and export as the editor's commands.
#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <variant>

#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: qve-export PROJECT.qve [MODEL.txt]  (MODEL.txt omitted or - writes to standard output)";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Complain(const std::string& text) {
    std::fprintf(stderr, "qve-export: %s\n", text.c_str());
}

// Written with write(2) so that a failure can name the system's reason.
int WriteStdout(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Complain(qve::StdoutErrorText(qve::FileResult::FromErrno(errno).reason));
            return kExitFailed;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return kExitOk;
}

int Run(const std::string& project, const std::string& output) {
    // Replacing the project with its own model text would lose it.
    if (output != "-" && qve::SameFile(project, output)) {
        Complain(qve::SameFileText(project, output));
        return kExitFailed;
    }
    qve::ReadResult result = qve::ReadProjectFile(project, qve::kFileVersion);
    if (const auto* error = std::get_if<qve::ReadError>(&result)) {
        Complain(qve::ReadRefusalLine(project, *error));
        return kExitFailed;
    }
    const qve::ModelExport model =
        qve::ExportModel(*std::get<std::unique_ptr<qve::ChipMap>>(result));
    if (model.coreMissing) {
        Complain(qve::EscapedName(project) + ": " + qve::kCoreMissingText);
        return kExitFailed;
    }
    if (model.ChipSum > qve::kMaxLoadableChips) {
        Complain(qve::EscapedName(project) + ": " + qve::kTooManyChipsText);
    }
    if (output == "-") {
        return WriteStdout(model.text);
    }
    if (const qve::FileResult written = qve::CommitFile(output, model.text); !written.ok) {
        Complain(qve::WriteErrorText(output, written.reason));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\n", kUsage);
        return kExitOk;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "%s\n", kUsage);
        return kExitUsage;
    }
    const std::string project = argv[1];
    const std::string output = argc == 3 ? argv[2] : "-";
    // An option where a file name belongs is a mistake, not a file to read.
    if (project.empty() || project[0] == '-' || output.empty() ||
        (output.size() > 1 && output[0] == '-' && output[1] == '-')) {
        std::fprintf(stderr, "%s\n", kUsage);
        return kExitUsage;
    }
    qve::IgnoreFileSizeSignal();
    try {
        return Run(project, output);
    } catch (const std::bad_alloc&) {
        Complain(qve::OutOfMemoryText());
        return kExitFailed;
    }
}
