// qve-export: converts a project file to Quorvel model text without the window,
// with the same reader, checks and export as the editor's commands.
#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace {

constexpr const char* kUsage =
    "usage: qve-export PROJECT.qve [MODEL.txt]  (MODEL.txt omitted or - writes to standard output)";

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void Complain(const std::string& text) {
    std::fprintf(stderr, "qve-export: %s\n", text.c_str());
}

int WriteStdout(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        Complain("標準出力に書き込めませんでした");
        return kExitFailed;
    }
    return kExitOk;
}

int Run(const std::string& project, const std::string& output) {
    qve::ReadResult result = qve::ReadProjectFile(project, qve::kFileVersion);
    if (const auto* error = std::get_if<qve::ReadError>(&result)) {
        if (error->isVersionMismatch()) {
            Complain(project + ":" + std::to_string(error->line) + ": " +
                     qve::kVersionMismatchText);
        } else {
            Complain(qve::ReadErrorText(project, *error));
        }
        return kExitFailed;
    }
    const qve::ModelExport model =
        qve::ExportModel(*std::get<std::unique_ptr<qve::ChipMap>>(result));
    if (model.coreMissing) {
        Complain(project + ": " + qve::kCoreMissingText);
        return kExitFailed;
    }
    if (model.ChipSum > qve::kMaxLoadableChips) {
        Complain(project + ": " + qve::kTooManyChipsText);
    }
    if (output == "-") {
        return WriteStdout(model.text);
    }
    if (auto reason = qve::CommitFile(output, model.text)) {
        Complain(qve::WriteErrorText(output, *reason));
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
    return Run(project, output);
}
