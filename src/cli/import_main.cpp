// SPDX-License-Identifier: GPL-3.0-or-later
// qve-import: turns a Quorvel model text back into a project file that the
// editor opens, so that a model kept only as model text can be edited again.
#include "cli/CliSupport.h"
#include "io/Messages.h"
#include "io/ModelTextFile.h"
#include "io/ProjectFile.h"

#include <string>
#include <variant>

namespace {

int Import(const qve::cli::Tool& tool, const std::string& model, const std::string& output) {
    qve::ImportResult result = qve::ReadModelTextFile(model);
    if (const auto* error = std::get_if<qve::ImportError>(&result)) {
        qve::cli::Complain(tool, qve::ImportErrorText(model, *error));
        return qve::kExitFailed;
    }
    const qve::ImportedModel& imported = std::get<qve::ImportedModel>(result);
    const std::string project = qve::ProjectText(*imported.map, qve::kFileVersion);
    if (const int delivered = qve::cli::Deliver(tool, output, project); delivered != qve::kExitOk) {
        return delivered;
    }
    // Only once the project is written, so that a refusal stays one line.
    for (const qve::ImportWarning& warning : imported.warnings) {
        qve::cli::Complain(tool, qve::ImportWarningText(model, warning));
    }
    return qve::kExitOk;
}

int Check(const qve::cli::Tool& tool, const std::string& model) {
    qve::ImportResult result = qve::ReadModelTextFile(model);
    if (const auto* error = std::get_if<qve::ImportError>(&result)) {
        qve::cli::Complain(tool, qve::ImportErrorText(model, *error));
        return qve::kExitFailed;
    }
    return qve::cli::ReportFindings(tool, model, *std::get<qve::ImportedModel>(result).map);
}

} // namespace

int main(int argc, char** argv) {
    static const qve::cli::Tool kTool{
        "qve-import",
        "usage: qve-import MODEL.txt [PROJECT.qve]  (PROJECT.qve omitted or - writes to standard "
        "output)",
        "Turns a Quorvel model text back into a project file that qve opens.\n"
        "\n"
        "  --check      write nothing; list what the Quorvel application will not see\n"
        "               as meant in the model the text brings back\n"
        "  -h, --help   show this text and exit\n"
        "  --version    show the version and exit\n"
        "  --           end of options: a file name may then start with '-'\n"
        "\n"
        "Exit status: 0 (warnings may go to standard error), 1 for a model text\n"
        "refused or an output not written, 2 for a wrong command line, or 3 when\n"
        "--check found something.\n",
        &Import, &Check};
    return qve::cli::Main(kTool, argc, argv);
}
