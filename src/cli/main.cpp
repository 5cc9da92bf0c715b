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

// The project is read at the current file version and its map exported. A read refusal or an
// export problem returns kExitFailed before anything is written.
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
    // Too many chips is only a warning: the complaint goes to standard error, yet the text is
    // still delivered and the exit status is Deliver's.
    if (model.ChipSum > qve::kMaxLoadableChips) {
        qve::cli::Complain(tool, qve::ProjectNoteLine(project, qve::kTooManyChipsText));
    }
    return qve::cli::Deliver(tool, output, model.text);
}

// The same read as Export, but the findings come from CheckModel on the map, with no chip lines
// and no notes, since a project file is not model text.
int Check(const qve::cli::Tool& tool, const std::string& project) {
    qve::ReadResult result = qve::ReadProjectFile(project, qve::kFileVersion);
    if (const auto* error = std::get_if<qve::ReadError>(&result)) {
        qve::cli::Complain(tool, qve::ReadRefusalLine(project, *error));
        return qve::kExitFailed;
    }
    return qve::cli::ReportFindings(
        tool, project, qve::CheckModel(*std::get<std::unique_ptr<qve::ChipMap>>(result)));
}

} // namespace

// kTool ties the tool's name, usage and help text to Export and Check. Main turns the command line
// into one of them and returns its status: 0 success, 1 failure, 2 command line, 3 findings.
int main(int argc, char** argv) {
    static const qve::cli::Tool kTool{
        "qve-export",
        "使い方: qve-export PROJECT.qve [MODEL.txt]  (MODEL.txtを省くか-にすると標準出力に書き出"
        "します)",
        "qveのプロジェクトファイルから、ファイル > 「Quorvel形式で保存」と同じQuorvelの\n"
        "モデルテキストを書き出します。\n"
        "\n"
        "  --check      何も書き出さず、Quorvelアプリケーションで思いどおりに見えない\n"
        "               ところをチップごとに1行ずつ表示します\n"
        "  -h, --help   この説明を表示して終了します\n"
        "  --version    バージョンを表示して終了します\n"
        "  --           オプションの終わり: その後のファイル名は-で始まってもかまいません\n"
        "\n"
        "終了ステータス: 0 成功、1 プロジェクトファイルを読めなかったか出力を書けなかった、\n"
        "2 コマンドラインの誤り、3 --checkで見つかったところがある。\n",
        &Export, &Check};
    return qve::cli::Main(kTool, argc, argv);
}
