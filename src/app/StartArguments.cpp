// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartArguments.h"

#include <array>
#include <string_view>
#include <utility>

namespace qve {

namespace {

// QApplication takes its own options out of any argv it is given, wherever they
// stand, so a project file named "-style" would be swallowed and a mistyped
// option silently ignored. It therefore gets a fresh argv instead: the options
// below, which only choose where and how the window is shown, are passed
// through with their value; everything else is ours. Options that would fight
// the window's fixed size and layout (-geometry, -reverse...) are not among
// them and are refused like any unknown option. The same settings are reachable
// through Qt's environment variables (QT_QPA_PLATFORM, DISPLAY...).
constexpr std::array<std::string_view, 7> kQtOptionsWithValue = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display",
    "-style",    "-stylesheet"};

bool IsQtOptionWithValue(std::string_view word) {
    for (std::string_view option : kQtOptionsWithValue) {
        if (word == option) {
            return true;
        }
    }
    return false;
}

StartArguments Usage(std::string unknownOption = {}) {
    StartArguments wrong;
    wrong.action = StartArguments::Action::Usage;
    wrong.unknownOption = std::move(unknownOption);
    return wrong;
}

} // namespace

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments start;
    start.qtArguments.push_back(args.empty() ? std::string("qve") : args[0]);
    std::vector<std::string> files;
    bool optionsEnded = false;
    bool help = false;
    bool version = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (optionsEnded || word.empty() || word[0] != '-') {
            files.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (IsQtOptionWithValue(word) && i + 1 < args.size()) {
            start.qtArguments.push_back(word);
            start.qtArguments.push_back(args[++i]);
        } else if (IsQtOptionWithValue(word)) {
            return Usage(); // its value is missing
        } else {
            return Usage(word);
        }
    }
    if (help || version) {
        // Only alone: "qve --help file.qve" is a mistake, not a request.
        const bool alone = args.size() == 2;
        if (!alone) {
            return Usage();
        }
        start.action = help ? StartArguments::Action::Help : StartArguments::Action::Version;
        return start;
    }
    if (files.size() > 1 || (files.size() == 1 && files[0].empty())) {
        return Usage();
    }
    if (files.size() == 1) {
        start.projectFile = files[0];
    }
    return start;
}

std::string StartHelpText() {
    return std::string(kStartUsage) +
           "\n"
           "Quorvelのチップモデルのエディタを起動します。ファイルを渡すと、ファイル >\n"
           "「開く」と同じようにそのプロジェクトファイル(またはモデルテキスト)を開きます。\n"
           "\n"
           "  -h, --help   この説明を表示して終了します\n"
           "  --version    バージョンを表示して終了します\n"
           "  --           オプションの終わり: その後のファイル名は-で始まってもかまいません\n"
           "\n"
           "Qtのオプション-platform、-platformpluginpath、-platformtheme、-plugin、\n"
           "-display、-style、-stylesheetは、それぞれの値とともにQtに渡します。\n"
           "終了ステータス: 0 成功、1 ウィンドウを表示できない(ディスプレイがない、\n"
           "そのプラットフォームがない)、2 コマンドラインの誤り。\n";
}

std::string NoDisplayText(const std::string& reason) {
    return "qve: ウィンドウを表示できません(" + reason + ")";
}

} // namespace qve
