// SPDX-License-Identifier: GPL-3.0-or-later
#include "Messages.h"

#include "io/LineReader.h"

namespace qve {

namespace {

std::string Quoted(const std::string& value) {
    return "「" + EscapedName(value) + "」";
}

} // namespace

std::string EscapedName(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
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

std::string ReadProblemText(const ReadError& error) {
    switch (error.problem) {
    case ReadProblem::CannotOpen:
        return "ファイルを開けません(" + error.systemReason + ")";
    case ReadProblem::ReadFailed:
        return "ファイルを読み込めません(" + error.systemReason + ")";
    case ReadProblem::NotProjectFile:
        return kNotProjectFileText;
    case ReadProblem::VersionMismatch:
        return kVersionMismatchText;
    case ReadProblem::LineTooLong:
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
    return {};
}

std::string ReadErrorText(const std::string& path, const ReadError& error) {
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
    if (line > 0) {
        text += std::to_string(line) + "行目: ";
    }
    return text + problem;
}

std::string ReadRefusalLine(const std::string& path, const ReadError& error) {
    return RefusalLine(path, error.problem == ReadProblem::CannotOpen ? 0 : error.line,
                       ReadProblemText(error));
}

std::string SameFileText(const std::string& input, const std::string& output) {
    return "出力先" + Quoted(output) + "は入力ファイル" + Quoted(input) +
           "と同じファイルです。何も書き込んでいません";
}

std::string StdoutErrorText(const std::string& reason) {
    return "標準出力に書き込めませんでした(" + reason + ")";
}

std::string UnsaveableModelText(int cell, const ReadError& error) {
    return "このモデルは保存しても開けないため、保存しませんでした: セル" + std::to_string(cell) +
           "の記録(" + std::to_string(error.line) + "行目): " + ReadProblemText(error) +
           "。モデルはそのまま残っています";
}

std::string NotOpenedText(const std::vector<std::string>& paths) {
    std::string text = "一度に開けるファイルは一つだけです。次のファイルは開いていません:";
    for (const std::string& path : paths) {
        text += ' ';
        text += Quoted(path);
    }
    return text;
}

std::string OutOfMemoryText() {
    return "メモリが足りないため、処理を中止しました。モデルは変わっていません";
}

std::string WriteErrorText(const std::string& path, const std::string& reason) {
    return "ファイル" + Quoted(path) + "に書き込めませんでした(" + reason + ")";
}

} // namespace qve
