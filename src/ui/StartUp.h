// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor sets up on the application before its window is built: the
// names the desktop knows it by, Qt's own translations, the style and the window icon.
// The editor's main and the start-up benchmark share it, so that the benchmark
// times the same start as the editor.
class QApplication;

namespace qve {

void PrepareApplication(QApplication& app);

} // namespace qve
