// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's style: the desktop's own, drawing every widget as it
// would, except that two of its pictures are no longer read at start. Reading
// a picture file is what makes Qt look for and load its image-format plugins
// (and the libraries behind them), which no widget of the window needs: the
// menu bar's overflow button has its picture made when the button is first
// shown (with two menus in a fixed window it never is), and Fusion's group-box
// frame, which the first paint needs, is read as the one PNG it is.
class QApplication;

namespace qve {

// Makes the style the application's; for the start, before any widget exists.
// It keeps the style the application was given (a -style argument included).
void InstallWindowStyle(QApplication& app);

} // namespace qve
