#pragma once
// The texts qve-import shows, kept together and in the style of the other
// file messages: one line naming the file, the line and what was expected.
#include "io/ModelTextReader.h"

#include <string>

namespace qve {

// What is wrong at the error's line, without the file name.
std::string ImportProblemText(const ImportError& error);
// One line naming the file, the line and the problem.
std::string ImportErrorText(const std::string& path, const ImportError& error);
// One line naming the file, the variable's line and the variable that was dropped.
std::string ImportWarningText(const std::string& path, const ImportWarning& warning);

} // namespace qve
