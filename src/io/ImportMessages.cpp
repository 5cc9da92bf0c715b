// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportMessages.h"

#include "io/Messages.h"

namespace qve {

namespace {

// Wraps a value in the same 「」 brackets that FitMessage takes as a quote, so a long value can be
// shortened inside them while the words around it stay whole.
std::string Quoted(const std::string& value) {
    return "「" + value + "」";
}

} // namespace

// Gives one Japanese sentence per ImportProblem. The offending text is in error.value. Only
// ExpectedSection and UnexpectedEnd also read error.expected, the line the parser wanted.
std::string ImportProblemText(const ImportError& error) {
    const std::string& v = error.value;
    switch (error.problem) {
    case ImportProblem::ExpectedSection:
        return Quoted(error.expected) + "の行が必要ですが、" + Quoted(v) + "があります";
    case ImportProblem::ExpectedClose:
        return "「}」で閉じる行が必要ですが、" + Quoted(v) + "があります";
    case ImportProblem::BadVariableLine:
        return "変数の行は「名前(default=数,min=数,max=数,step=数)」の形です: " + Quoted(v);
    case ImportProblem::BadName:
        return "名前" + Quoted(v) + "は英字・数字・_でできた、数字で始まらない名前ではありません";
    case ImportProblem::ReservedName:
        return "Dummyは変数の名前に使えません(Dummy(default=0,min=0,max=0,step=0)だけが書けます)";
    case ImportProblem::DuplicateVariable:
        return "変数" + Quoted(v) + "が二度定義されています";
    case ImportProblem::BadNumber:
        return Quoted(v) + "は数ではありません(数字、小数点、符号-、指数Eで書きます)";
    case ImportProblem::BadKeyLine:
        return "キーの行は「番号:Dummy(step=0),名前(step=数),...」の形です(番号は0～9): " +
               Quoted(v);
    case ImportProblem::DuplicateKey:
        return "キー" + Quoted(v) + "の行が二度あります";
    case ImportProblem::DuplicateKeyEntry:
        return "キーの行に変数" + Quoted(v) + "が二度あります";
    case ImportProblem::KeyStepOutOfRange:
        return "キーのステップ" + Quoted(v) + "が整数の範囲(-32768～32767)の整数ではありません";
    case ImportProblem::UndefinedVariable:
        return "変数" + Quoted(v) + "はVal{}で定義されていません";
    case ImportProblem::BadChipLine:
        return "チップの行は「方向:種類(パラメータ){」、「Core(){」または「}」です: " + Quoted(v);
    case ImportProblem::BadDirection:
        return "方向" + Quoted(v) + "はE、W、S、Nのどれでもありません";
    case ImportProblem::UnknownKind:
        return "チップの種類" + Quoted(v) +
               "はありません(Chip、Trim、Rudder、Frame、Wheel、Jet、Trimf、Rudderfのどれかです)";
    case ImportProblem::UnknownParameter:
        return "パラメータ" + Quoted(v) + "はありません(angle=、color=#、power=のどれかです)";
    case ImportProblem::DuplicateParameter:
        return "パラメータ" + Quoted(v) + "が二度あります";
    case ImportProblem::BadColor:
        return "色" + Quoted(v) + "は#と1～6桁の16進数ではありません";
    case ImportProblem::CoreParameters:
        return "Coreは方向もパラメータも持たず「Core(){」と書きます: " + Quoted(v);
    case ImportProblem::BadRoot:
        return "Body {}の一番外のブロックは「Core(){」か「E:種類(パラメータ){」です: " + Quoted(v);
    case ImportProblem::SecondRoot:
        return "Body {}の一番外のブロックが二つ目です: " + Quoted(v);
    case ImportProblem::NoRoot:
        return "Body {}にチップのブロックがありません";
    case ImportProblem::UnclosedBlock:
        // Here v holds a line number as text, not file content, so it is not quoted. For example,
        // v "12" gives "12行目で開いた…".
        return v + "行目で開いたブロックを閉じる「}」が必要です";
    case ImportProblem::ScriptNotEmpty:
        return "Script {}の中は空でなければなりません: " + Quoted(v);
    case ImportProblem::NoRoomForChip:
        return "チップを置ける空きセルがマップに残っていません: " + Quoted(v);
    case ImportProblem::TextAfterEnd:
        return "Script {}の後に余分な行があります: " + Quoted(v);
    case ImportProblem::UnexpectedEnd:
        // An empty expected means only a closing brace was missing. Otherwise the message names
        // the section line that was expected.
        return error.expected.empty()
                   ? "ファイルが途中で終わっています(「}」が必要です)"
                   : "ファイルが途中で終わっています(" + Quoted(error.expected) + "の行が必要です)";
    case ImportProblem::LineTooLong:
        // The project file's words for the same refusal.
        return ReadProblemText(ReadError::At(ReadProblem::LineTooLong, error.line, {}));
    }
    // Reached only for a problem value outside the cases above; the caller then gets an empty
    // string.
    return {};
}

// The line the error carries is passed to RefusalLine together with the path, so the problem text
// itself never repeats the file or line.
std::string ImportErrorText(const std::string& path, const ImportError& error) {
    return RefusalLine(path, error.line, ImportProblemText(error));
}

// A negative keptIn means the unused variable's value was discarded. Otherwise it is the number of
// the chipless cell that kept it, so keptIn 3 ends the sentence with "セル3に残しました".
std::string ImportWarningText(const std::string& path, const ImportWarning& warning) {
    const std::string what =
        warning.keptIn < 0
            ? "捨てました"
            : "値だけをチップのないセル" + std::to_string(warning.keptIn) + "に残しました";
    // The path goes through EscapedName before it is quoted, while ImportErrorText hands the raw
    // path to RefusalLine.
    return "ファイル" + Quoted(EscapedName(path)) + ": " + std::to_string(warning.line) +
           "行目: 変数" + Quoted(warning.name) + "はどのチップにも使われていないため、" + what;
}

} // namespace qve
