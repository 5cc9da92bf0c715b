// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons made of palette pictures whose pixmaps are drawn only when something
// first asks for them. The window's first paint needs one picture per palette
// button, at the screen's ratio, and on some platforms nobody ever asks for the
// window icon; drawing every size of every picture up front only delays the
// window. Each icon answers every request exactly as an icon holding all its
// pixmaps from the start would.
#include <QIcon>

namespace qve {

// The palette button of a type code: its picture for the device pixel ratios 1,
// 1.25, 1.5, 2 and 3. A null icon for a code without a picture.
QIcon PaletteButtonIcon(int type);
// The application's window icon: the core's picture at 16 to 256 pixels.
QIcon ApplicationIcon();

} // namespace qve
