// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the file commands, the recovery copy, qve and both converters show
// the user about files and models, and the helpers that shape what the texts
// quote: one place to read them all, one way to quote a name. The window's own
// texts are in ui/Texts.h, the panel's beside the panel commands, the command
// lines' in io/ProgramOutput.h; a reader's quote of an offending line is
// io/ShownText.h.
#include "io/FileAccess.h"

#include <cstddef>
#include <string>

namespace qve {

// What the texts describe, from the readers and the export.
struct ReadError;
struct ImportError;
struct ImportWarning;
enum class ExportProblem;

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

// A file name (or any text a user typed) as these texts show it: a file name
// may hold any byte but the slash and NUL, and its control characters are shown
// escaped (a line break as \n, others as \xHH), so that a message stays one line
// and cannot fake another. The invisible characters that set the direction of
// the text after them (U+202E and its kin) or break the line (U+2028, U+2029)
// are shown as \uHHHH, so that a name never turns or breaks the words around
// it, in a message or in the window's caption.
std::string EscapedName(const std::string& value);
// "「value」", value escaped as EscapedName does: the one way every text here
// quotes a name, a value or a line.
std::string Quoted(const std::string& value);

// Why a file operation failed, in the words shown after the file's name: the
// system's own words, or this editor's for what the system has none.
std::string FileReasonText(const FileResult& failure);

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

// What is wrong at a model text's line, without the file name.
std::string ImportProblemText(const ImportError& error);
// One line naming the model text, the line and the problem.
std::string ImportErrorText(const std::string& path, const ImportError& error);
// One line naming the model text, the variable's line, the variable no chip
// uses and what became of its values: dropped, or kept in a cell that holds no
// chip.
std::string ImportWarningText(const std::string& path, const ImportWarning& warning);
// The window's message about a model text's warnings: a heading that names the
// file and the count, then one short line a warning, and the count of those
// not shown among the first few.
std::string ImportWarningsHeading(const std::string& path, size_t count);
std::string ImportWarningLine(const ImportWarning& warning);
std::string MoreWarningsText(size_t more);

// Why the model has no model text.
std::string ExportProblemText(ExportProblem problem);
// qve-export's line about the model of a project file: "NAME: text".
std::string ProjectNoteLine(const std::string& project, const std::string& text);

// The output of a command-line conversion names its own input file.
std::string SameFileText(const std::string& input, const std::string& output);
// Writing to standard output failed.
std::string StdoutErrorText(const FileResult& failure);
// The recovery copies' folder cannot be used (another user's, a link, not
// there to be made): no copy is kept.
std::string RecoveryFolderRefusedText(const std::string& folder, const FileResult& why);
// A file in the recovery copies' folder that is never read or offered.
std::string RecoveryFileSkippedText(const std::string& path, const FileResult& why);
// The window's message, once a run, when the copy could not be written: what
// failed (a WriteErrorText or a RecoveryFolderRefusedText), and what that means.
std::string RecoveryNotWrittenText(const std::string& what);
// The model holds a record that the project reader would refuse (its problem
// at the record of map cell `cell`), so nothing was saved.
std::string UnsaveableModelText(int cell, const ReadError& error);
// Memory ran out while a file was read, built or written.
std::string OutOfMemoryText();
// Where map cell `cell` lies, as every text about a cell names it: its number,
// then its row and column, "セル607 (行19 列18)".
std::string CellPlace(int cell);
// One line naming the file that could not be written and why.
std::string WriteErrorText(const std::string& path, const FileResult& failure);

} // namespace qve
