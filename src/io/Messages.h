#pragma once
// The texts the file commands and qve-export show to the user, kept together.
#include "io/ProjectFile.h"

#include <string>

namespace qve {

// Exactly this text for a project file of another version.
inline constexpr const char* kVersionMismatchText = "ファイルのバージョンが違います";
// Exactly this text when an export writes more than kMaxLoadableChips chips.
inline constexpr const char* kTooManyChipsText =
    "チップ数が512を越えています。モデルが正常に読みこまれない可能性があります。";
// Cell 480 holds no chip, so there is no tree to write.
inline constexpr const char* kCoreMissingText =
    "マップの中心(480)にコアがないため、モデルを書き出せません。何も保存していません。";

// What is wrong at the error's line, without the file name.
std::string ReadProblemText(const ReadError& error);
// One line naming the file, the line and the problem (the version text alone for
// another version).
std::string ReadErrorText(const std::string& path, const ReadError& error);
// One line naming the file that could not be written and the system's reason.
std::string WriteErrorText(const std::string& path, const std::string& reason);

} // namespace qve
