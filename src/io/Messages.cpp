#include "Messages.h"

namespace qve {

namespace {

std::string Quoted(const std::string& value) {
    return "「" + value + "」";
}

} // namespace

std::string ReadProblemText(const ReadError& error) {
    switch (error.problem) {
    case ReadProblem::CannotOpen:
        return "ファイルを開けません(" + error.systemReason + ")";
    case ReadProblem::VersionMismatch:
        return kVersionMismatchText;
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
    if (error.problem == ReadProblem::CannotOpen) {
        return "ファイル" + Quoted(path) + "を読み込めませんでした: " + ReadProblemText(error);
    }
    return "ファイル" + Quoted(path) + "を読み込めませんでした: " + std::to_string(error.line) +
           "行目: " + ReadProblemText(error);
}

std::string WriteErrorText(const std::string& path, const std::string& reason) {
    return "ファイル" + Quoted(path) + "に書き込めませんでした(" + reason + ")";
}

} // namespace qve
