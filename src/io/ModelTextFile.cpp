// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelTextFile.h"

#include "io/FileAccess.h"

namespace qve {

// A failedLine of 0 means the file could not be opened at all; any other value names the line
// where a later read stopped.
ImportResult ReadModelTextFile(const std::string& path) {
    WholeFile file = ReadWholeFile(path, kMaxModelText);
    if (!file.result.ok()) {
        if (file.failedLine == 0) {
            return ImportError::CannotOpenFile(std::move(file.result));
        }
        return ImportError::ReadFailedAt(file.failedLine, std::move(file.result));
    }
    return ImportModelText(file.bytes);
}

} // namespace qve
