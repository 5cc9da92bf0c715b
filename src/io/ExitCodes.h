// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit statuses qve, qve-export and qve-import share. Here, in the lowest
// layer that all three programs use, so that each status is written once.
namespace qve {

inline constexpr int kExitOk = 0;
// A file refused, an output not written, no window to show.
inline constexpr int kExitFailed = 1;
// A wrong command line.
inline constexpr int kExitUsage = 2;
// A converter's --check found something to say about the model.
inline constexpr int kExitFound = 3;

} // namespace qve
