// qve-import: turns a Quorvel model text back into a project file that the
// editor opens, so that a model kept only as model text can be edited again.
#include "io/FileAccess.h"
#include "io/ImportMessages.h"
#include "io/Messages.h"
#include "io/ModelTextReader.h"
#include "io/ProjectFile.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include <sys/stat.h>

namespace {

constexpr const char* kUsage =
    "usage: qve-import MODEL.txt [PROJECT.qve]  (PROJECT.qve omitted or - "
    "writes to standard output)";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Complain(const std::string& text) {
    std::fprintf(stderr, "qve-import: %s\n", text.c_str());
}

int WriteStdout(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        Complain("標準出力に書き込めませんでした");
        return kExitFailed;
    }
    return kExitOk;
}

// True when output already exists and is the very file input names, through
// another spelling or a link: writing it would replace the model text the user
// still has.
bool SameFile(const std::string& input, const std::string& output) {
    struct stat in {};
    struct stat out {};
    return ::stat(input.c_str(), &in) == 0 && ::stat(output.c_str(), &out) == 0 &&
           in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

int Run(const std::string& model, const std::string& output) {
    if (output != "-" && SameFile(model, output)) {
        Complain(qve::SameFileText(model, output));
        return kExitFailed;
    }
    std::string bytes;
    if (auto reason = qve::ReadFileBytes(model, bytes)) {
        qve::ReadError error;
        error.systemReason = std::move(*reason);
        Complain(qve::ReadErrorText(model, error));
        return kExitFailed;
    }
    qve::ImportResult result = qve::ImportModelText(bytes);
    if (const auto* error = std::get_if<qve::ImportError>(&result)) {
        Complain(qve::ImportErrorText(model, *error));
        return kExitFailed;
    }
    const qve::ImportedModel& imported = std::get<qve::ImportedModel>(result);
    const std::string project = qve::ProjectText(*imported.map, qve::kFileVersion);
    if (output == "-") {
        if (WriteStdout(project) != kExitOk) {
            return kExitFailed;
        }
    } else if (auto reason = qve::CommitFile(output, project)) {
        Complain(qve::WriteErrorText(output, *reason));
        return kExitFailed;
    }
    // Only once the project is written, so that a refusal stays one line.
    for (const qve::ImportWarning& warning : imported.warnings) {
        Complain(qve::ImportWarningText(model, warning));
    }
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // Under a file size limit the write fails with EFBIG and is reported like
    // any other failure, instead of the signal ending the program halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\n", kUsage);
        return kExitOk;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "%s\n", kUsage);
        return kExitUsage;
    }
    const std::string model = argv[1];
    const std::string output = argc == 3 ? argv[2] : "-";
    // An option where a file name belongs is a mistake, not a file to read.
    if (model.empty() || model[0] == '-' || output.empty() ||
        (output.size() > 1 && output[0] == '-' && output[1] == '-')) {
        std::fprintf(stderr, "%s\n", kUsage);
        return kExitUsage;
    }
    return Run(model, output);
}
