// SPDX-License-Identifier: GPL-3.0-or-later
// qve-export: converts a project file to Quorvel model text without the window,
// with the same reader, checks and export as the editor's commands.
#include "cli/CliSupport.h"
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ProjectFile.h"

#include <string>
#include <variant>

namespace {

int Export(const qve::cli::Tool& tool, const std::string& project, const std::string& output) {
    qve::ReadResult result = qve::ReadProjectFile(project, qve::kFileVersion);
    if (const auto* error = std::get_if<qve::ReadError>(&result)) {
        qve::cli::Complain(tool, qve::ReadRefusalLine(project, *error));
        return qve::kExitFailed;
    }
    const qve::ModelExport model =
        qve::ExportModel(*std::get<std::unique_ptr<qve::ChipMap>>(result));
    if (model.error) {
        qve::cli::Complain(tool,
                           qve::ProjectNoteLine(project, qve::ExportProblemText(*model.error)));
        return qve::kExitFailed;
    }
    if (model.ChipSum > qve::kMaxLoadableChips) {
        qve::cli::Complain(tool, qve::ProjectNoteLine(project, qve::kTooManyChipsText));
    }
    return qve::cli::Deliver(tool, output, model.text);
}

int Check(const qve::cli::Tool& tool, const std::string& project) {
    qve::ReadResult result = qve::ReadProjectFile(project, qve::kFileVersion);
    if (const auto* error = std::get_if<qve::ReadError>(&result)) {
        qve::cli::Complain(tool, qve::ReadRefusalLine(project, *error));
        return qve::kExitFailed;
    }
    return qve::cli::ReportFindings(tool, project,
                                    *std::get<std::unique_ptr<qve::ChipMap>>(result));
}

} // namespace

int main(int argc, char** argv) {
    static const qve::cli::Tool kTool{
        "qve-export",
        "usage: qve-export PROJECT.qve [MODEL.txt]  (MODEL.txt omitted or - writes to standard "
        "output)",
        "Writes the Quorvel model text of a qve project file, as File > \"Quorvel形式で保存\"\n"
        "does.\n"
        "\n"
        "  --check      write nothing; list what the Quorvel application will not see\n"
        "               as meant, one line for each chip\n"
        "  -h, --help   show this text and exit\n"
        "  --version    show the version and exit\n"
        "  --           end of options: a file name may then start with '-'\n"
        "\n"
        "Exit status: 0, 1 for a project file refused or an output not written,\n"
        "2 for a wrong command line, or 3 when --check found something.\n",
        &Export, &Check};
    return qve::cli::Main(kTool, argc, argv);
}
