// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts the file commands and qve-export show to the user, kept together.
#include "io/ProjectFile.h"

#include <string>
#include <vector>

namespace qve {

// A file whose first line is no number: "ファイル「NAME」は" comes before it in
// the window, and it is the problem of the one-line refusal elsewhere.
inline constexpr const char* kNotProjectFileText = "qveのプロジェクトファイルではありません";
// Exactly this text for a project file of another version.
inline constexpr const char* kVersionMismatchText = "ファイルのバージョンが違います";
// Exactly this text when an export writes more than kMaxLoadableChips chips.
inline constexpr const char* kTooManyChipsText =
    "チップ数が512を越えています。モデルが正常に読みこまれない可能性があります。";
// Cell 480 holds no chip, so there is no tree to write.
inline constexpr const char* kCoreMissingText =
    "マップの中心(480)にコアがないため、モデルを書き出せません。何も保存していません。";

// A file name as these texts show it: a file name may hold any byte but the
// slash and NUL, and its control characters are shown escaped (a line break as
// \n, others as \xHH), so that a message stays one line and cannot fake another.
std::string EscapedName(const std::string& value);

// What is wrong at the error's line, without the file name.
std::string ReadProblemText(const ReadError& error);
// The window's message for a refused file: one line naming the file, the line and
// the problem; the version text alone for another version; "ファイル「NAME」は
// qveのプロジェクトファイルではありません" for a file that is no project file.
std::string ReadErrorText(const std::string& path, const ReadError& error);
// "ファイル「NAME」を読み込めませんでした: N行目: problem", the shape of every
// refusal of a file that was read; line 0 names no line.
std::string RefusalLine(const std::string& path, int line, const std::string& problem);
// The same line for every refusal, another version included, for the command
// line, where each refusal is one "file: line: problem" line.
std::string ReadRefusalLine(const std::string& path, const ReadError& error);
// The output of a command-line conversion names its own input file.
std::string SameFileText(const std::string& input, const std::string& output);
// Writing to standard output failed for the system's reason.
std::string StdoutErrorText(const std::string& reason);
// The model holds a record that the project reader would refuse (its problem
// at the record of map cell `cell`), so nothing was saved.
std::string UnsaveableModelText(int cell, const ReadError& error);
// Files dropped on the window beyond the first, which alone is opened.
std::string NotOpenedText(const std::vector<std::string>& paths);
// Memory ran out while a file was read, built or written.
std::string OutOfMemoryText();
// One line naming the file that could not be written and the system's reason.
// Every file name in these texts is shown with its control characters escaped.
std::string WriteErrorText(const std::string& path, const std::string& reason);

} // namespace qve
