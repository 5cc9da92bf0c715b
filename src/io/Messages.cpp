// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include "io/LineReader.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"
#include "io/ProjectFile.h"

namespace qve {

namespace {

// The words for a file that would not open, shared by the project file's refusals and the model
// text's, so both say it the same way; the reason in brackets comes from FileReasonText.
std::string CannotOpenText(const FileResult& failure) {
    return "ファイルを開けません(" + FileReasonText(failure) + ")";
}

std::string ReadFailedText(const FileResult& failure) {
    return "ファイルを読み込めません(" + FileReasonText(failure) + ")";
}

} // namespace

namespace {

// The code point of the direction or line control whose UTF-8 starts at
// text[i] (ALM, LRM, RLM, LRE..RLO, LRI..PDI, the line and paragraph
// separators), with its length; 0 for anything else.
char32_t DirectionControlAt(std::string_view text, size_t i, size_t& length) {
    // Reads byte i+k as unsigned and gives 0 past the end of the text, so a sequence cut short by
    // the end never matches any of the checks below.
    const auto at = [&](size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
    };
    // The two-byte UTF-8 form of U+061C, the only control sought outside U+2000..U+207F.
    if (at(0) == 0xD8 && at(1) == 0x9C) {
        length = 2;
        return U'\u061C';
    }
    // Every other control sought lies in U+2000..U+207F, whose three-byte UTF-8 forms all start E2
    // 80 or E2 81; any other start is no control.
    if (at(0) != 0xE2 || (at(1) != 0x80 && at(1) != 0x81)) {
        return 0;
    }
    // Rebuilds the code point from the low four bits of the second byte and the low six of the
    // third, on top of 0x2000: E2 80 AE gives 0x2000 + (0 << 6) + 0x2E = U+202E, and E2 81 A6
    // gives 0x2000 + (1 << 6) + 0x26 = U+2066.
    const char32_t code = 0x2000 + ((at(1) & 0x0F) << 6) + (at(2) & 0x3F);
    // The third byte must be a continuation byte (10xxxxxx); otherwise the bytes are not this
    // character and pass through. The range 0x2028..0x202E takes in the line and paragraph
    // separators as well as the embedding and override controls.
    if ((at(2) & 0xC0) != 0x80 ||
        !(code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
          (code >= 0x2066 && code <= 0x2069))) {
        return 0;
    }
    length = 3;
    return code;
}

} // namespace

// Walks the value byte by byte, testing for a direction or line control first, so that its
// multi-byte form is escaped as one character before any single-byte test sees its bytes.
std::string EscapedName(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        const auto byte = static_cast<unsigned char>(c);
        size_t length = 0;
        if (const char32_t control = DirectionControlAt(value, i, length)) {
            out += "\\u";
            for (const int shift : {12, 8, 4, 0}) {
                out.push_back(kHex[(control >> shift) & 0xF]);
            }
            i += length - 1;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Quoted(const std::string& value) {
    return "「" + EscapedName(value) + "」";
}

std::string FileReasonText(const FileResult& failure) {
    // None and System reach the end and show failure.reason, the system's own words; the other
    // problems have fixed words, and AclNotKept adds the system's reason after them.
    switch (failure.problem) {
    case FileProblem::None:
    case FileProblem::System:
        break;
    case FileProblem::NotRegularFile:
        return "通常のファイルではありません";
    case FileProblem::ReadWouldWait:
        return "読み込むとデータを待ち続けるファイルです";
    case FileProblem::AclNotKept:
        return "アクセス制御リスト(ACL)を新しいファイルに引き継げません: " + failure.reason;
    case FileProblem::SymbolicLink:
        return "シンボリックリンクです";
    case FileProblem::OtherOwner:
        return "ほかのユーザーのものです";
    }
    return failure.reason;
}

std::string ReadProblemText(const ReadError& error) {
    switch (error.problem) {
    case ReadProblem::CannotOpen:
        return CannotOpenText(error.file);
    case ReadProblem::ReadFailed:
        return ReadFailedText(error.file);
    case ReadProblem::NotProjectFile:
        return kNotProjectFileText;
    case ReadProblem::VersionMismatch:
        return kVersionMismatchText;
    case ReadProblem::LineTooLong:
        // The limit is taken from LineReader::kMaxLine, so the text follows any change to the
        // reader's limit.
        return "行が長すぎます(" + std::to_string(LineReader::kMaxLine) + "バイトを越えています)";
    case ReadProblem::EndOfFile:
        return "ファイルが途中で終わっています(値が足りません)";
    case ReadProblem::OutOfRange16:
        return "値" + Quoted(error.value) + "が整数の範囲(-32768～32767)を越えています";
    case ReadProblem::BadType:
        return "チップの種類(type)" + Quoted(error.value) + "は使えない値です";
    case ReadProblem::BadMother:
        return "親チップの番号" + Quoted(error.value) + "が範囲(-1～960)の外です";
    case ReadProblem::BadChildNum:
        return "子チップの数(ChildNum)" + Quoted(error.value) + "が-1より小さくなっています";
    case ReadProblem::BadChildIndex:
        return "子チップの番号" + Quoted(error.value) + "が範囲(0～960)の外です";
    case ReadProblem::BadDirection:
        return "子チップの方向" + Quoted(error.value) + "が範囲(0～3)の外です";
    }
    // Only a value outside the enum's listed cases gets here, and it gets an empty text.
    return {};
}

std::string ReadErrorText(const std::string& path, const ReadError& error) {
    // Another version is reported by the version text alone, with no file or line; a file that is
    // no project file is named but given no line.
    if (error.isVersionMismatch()) {
        return kVersionMismatchText;
    }
    if (error.problem == ReadProblem::NotProjectFile) {
        return "ファイル" + Quoted(path) + "は" + kNotProjectFileText;
    }
    return ReadRefusalLine(path, error);
}

std::string RefusalLine(const std::string& path, int line, const std::string& problem) {
    std::string text = "ファイル" + Quoted(path) + "を読み込めませんでした: ";
    // A line of 0 or below leaves out the "N行目: " part, so the problem follows the file's name
    // directly.
    if (line > 0) {
        text += std::to_string(line) + "行目: ";
    }
    return text + problem;
}

std::string ReadRefusalLine(const std::string& path, const ReadError& error) {
    // A file that could not be opened was never read, so it names no line, whatever error.line
    // holds.
    return RefusalLine(path, error.problem == ReadProblem::CannotOpen ? 0 : error.line,
                       ReadProblemText(error));
}

// v is the text the reader kept from the offending line. Each case quotes it through Quoted, so
// control and direction characters in it are shown escaped.
std::string ImportProblemText(const ImportError& error) {
    const std::string& v = error.value;
    switch (error.problem) {
    case ImportProblem::CannotOpen:
        return CannotOpenText(error.file);
    case ImportProblem::ReadFailed:
        return ReadFailedText(error.file);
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
        // Here v holds the number of the line that opened the block, not text from the file, so it
        // is put in unquoted ahead of "行目".
        return v + "行目で開いたブロックを閉じる「}」が必要です";
    case ImportProblem::ScriptNotEmpty:
        return "Script {}の中は空でなければなりません: " + Quoted(v);
    case ImportProblem::NoRoomForChip:
        return "チップを置ける空きセルがマップに残っていません: " + Quoted(v);
    case ImportProblem::TextAfterEnd:
        return "Script {}の後に余分な行があります: " + Quoted(v);
    case ImportProblem::UnexpectedEnd:
        // An empty expected means a closing "}" was awaited; otherwise the text names the section
        // line that was expected.
        return error.expected.empty()
                   ? "ファイルが途中で終わっています(「}」が必要です)"
                   : "ファイルが途中で終わっています(" + Quoted(error.expected) + "の行が必要です)";
    case ImportProblem::LineTooLong:
        // The project file's words for the same refusal.
        return ReadProblemText(ReadError::At(ReadProblem::LineTooLong, error.line, {}));
    }
    return {};
}

std::string ImportErrorText(const std::string& path, const ImportError& error) {
    return RefusalLine(path, error.line, ImportProblemText(error));
}

namespace {

std::string WarningOutcome(const ImportWarning& warning) {
    // keptIn below 0 means the values were dropped; otherwise it is the number of the chip-less
    // cell that now holds them.
    return warning.keptIn < 0
               ? "捨てました"
               : "値だけをチップのないセル" + std::to_string(warning.keptIn) + "に残しました";
}

} // namespace

std::string ImportWarningText(const std::string& path, const ImportWarning& warning) {
    return "ファイル" + Quoted(path) + ": " + std::to_string(warning.line) + "行目: 変数" +
           Quoted(warning.name) + "はどのチップにも使われていないため、" + WarningOutcome(warning);
}

std::string ImportWarningsHeading(const std::string& path, size_t count) {
    // The heading names the file once, so each ImportWarningLine below it leaves the file out and
    // gives only the line, the variable and the outcome.
    return "ファイル" + Quoted(path) + "には、どのチップにも使われていない変数が" +
           std::to_string(count) + "個あります。その値は捨てたか、チップのないセルに残しました:";
}

std::string ImportWarningLine(const ImportWarning& warning) {
    return std::to_string(warning.line) + "行目: 変数" + Quoted(warning.name) + ": " +
           WarningOutcome(warning);
}

std::string MoreWarningsText(size_t more) {
    return "ほか" + std::to_string(more) + "個(すべては詳細にあります)";
}

std::string ExportProblemText(ExportProblem problem) {
    // ExportProblem has a single case here, so every value ends at kCoreMissingText.
    switch (problem) {
    case ExportProblem::CoreMissing:
        break;
    }
    return kCoreMissingText;
}

std::string ProjectNoteLine(const std::string& project, const std::string& text) {
    // The project's name is escaped but not bracketed, giving the "NAME: text" shape of a
    // command-line line.
    return EscapedName(project) + ": " + text;
}

std::string SameFileText(const std::string& input, const std::string& output) {
    return "出力先" + Quoted(output) + "は入力ファイル" + Quoted(input) +
           "と同じファイルです。何も書き込んでいません";
}

std::string StdoutErrorText(const FileResult& failure) {
    return "標準出力に書き込めませんでした(" + FileReasonText(failure) + ")";
}

std::string RecoveryFolderRefusedText(const std::string& folder, const FileResult& why) {
    return "フォルダ" + Quoted(folder) + "は使えません(" + FileReasonText(why) +
           ")。復元用のコピーは作りません";
}

std::string RecoveryFileSkippedText(const std::string& path, const FileResult& why) {
    return "ファイル" + Quoted(path) + "は使いません(" + FileReasonText(why) + ")";
}

std::string RecoveryNotWrittenText(const std::string& what) {
    return "復元用のコピーを保存できませんでした: " + what +
           "\nこのまま異常終了すると、保存していない変更は失われます。編集は続けられます";
}

std::string UnsaveableModelText(int cell, const ReadError& error) {
    // Names the map cell and the line of its record that the project reader would refuse, in
    // ReadProblemText's words.
    return "このモデルは保存しても開けないため、保存しませんでした: セル" + std::to_string(cell) +
           "の記録(" + std::to_string(error.line) + "行目): " + ReadProblemText(error) +
           "。モデルはそのまま残っています";
}

std::string OutOfMemoryText() {
    return "メモリが足りないため、処理を中止しました。モデルは変わっていません";
}

std::string WriteErrorText(const std::string& path, const FileResult& failure) {
    return "ファイル" + Quoted(path) + "に書き込めませんでした(" + FileReasonText(failure) + ")";
}

std::string CellPlace(int cell) {
    // The row is cell / kMapSide and the column is cell % kMapSide, both counted from 0, so cell 0
    // is row 0, column 0.
    return "セル" + std::to_string(cell) + " (行" + std::to_string(cell / kMapSide) + " 列" +
           std::to_string(cell % kMapSide) + ")";
}

} // namespace qve
