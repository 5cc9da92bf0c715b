#pragma once
// Whole-file reads and writes. A write replaces a file's contents all at once:
// the bytes go to a temporary file in the target's folder, are flushed to the
// disk, and the temporary file is renamed over the target. On any failure the
// target keeps its old bytes and no temporary file is left behind.
#include <optional>
#include <string>
#include <string_view>

namespace qve {

// nullopt on success, otherwise the system's reason for the failure.
[[nodiscard]] std::optional<std::string> CommitFile(const std::string& path,
                                                    std::string_view bytes);

// The whole contents of a file into bytes; nullopt on success, otherwise the
// system's reason for the failure.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes);

} // namespace qve
