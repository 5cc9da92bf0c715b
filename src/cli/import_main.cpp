// SPDX-License-Identifier: GPL-3.0-or-later
// qve-import: turns a Quorvel model text back into a project file that the
// editor opens, so that a model kept only as model text can be edited again.
#include "cli/CliSupport.h"
#include "io/Messages.h"
#include "io/ModelTextFile.h"
#include "io/ProjectFile.h"

#include <string>
#include <variant>
#include <vector>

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
    // What the import warns about (variables no chip uses, dropped or kept in
    // a cell without a chip) comes first, as the import itself says it; then
    // the findings: a model text has lines, and its chips stand where the
    // game puts them.
    const qve::ImportedModel& imported = std::get<qve::ImportedModel>(result);
    std::vector<std::string> warnings;
    for (const qve::ImportWarning& warning : imported.warnings) {
        warnings.push_back(qve::ImportWarningText(model, warning));
    }
    return qve::cli::ReportFindings(tool, model,
                                    qve::CheckModelText(*imported.map, imported.chipLines),
                                    &imported.chipLines, warnings);
}

} // namespace

int main(int argc, char** argv) {
    static const qve::cli::Tool kTool{
        "qve-import",
        "使い方: qve-import MODEL.txt [PROJECT.qve]  (PROJECT.qveを省くか-にすると標準出力に"
        "書き出します)",
        "Quorvelのモデルテキストを、qveで開けるプロジェクトファイルに戻します。\n"
        "\n"
        "  --check      何も書き出さず、戻すときの警告(どのチップにも使われていない\n"
        "               変数)と、テキストから戻したモデルのうちQuorvelアプリケー\n"
        "               ションで思いどおりに見えないところを表示します\n"
        "  -h, --help   この説明を表示して終了します\n"
        "  --version    バージョンを表示して終了します\n"
        "  --           オプションの終わり: その後のファイル名は-で始まってもかまいません\n"
        "\n"
        "終了ステータス: 0 成功(警告は標準エラー出力に出ます)、1 モデルテキストを読めな\n"
        "かったか出力を書けなかった、2 コマンドラインの誤り、3 --checkで警告か見つかった\n"
        "ところがある。\n",
        &Import, &Check};
    return qve::cli::Main(kTool, argc, argv);
}
