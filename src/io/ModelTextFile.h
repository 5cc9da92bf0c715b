// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A model text file brought back as a model: qve-import's input and the
// window's "開く" of a file that is no project file read it the same way.
#include "io/ModelTextReader.h"

#include <string>

namespace qve {

// Reads the named file whole (refused beyond kMaxModelText) and imports it. A
// file that cannot be opened or whose read fails after the open is refused as
// such, the failed read with the line it stopped in.
ImportResult ReadModelTextFile(const std::string& path);

} // namespace qve
