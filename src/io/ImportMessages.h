// SPDX-License-Identifier: GPL-3.0-or-later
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
// One line naming the file, the variable's line, the variable no chip uses and
// what became of its values: dropped, or kept in a cell that holds no chip.
std::string ImportWarningText(const std::string& path, const ImportWarning& warning);

} // namespace qve
