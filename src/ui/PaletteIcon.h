// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Icons made of palette pictures whose pixmaps are drawn only when something
// first asks for them. The window's first paint needs one picture per palette
// button, at the screen's ratio, and on some platforms nobody ever asks for the
// window icon; drawing every size of every picture up front only delays the
// window. Each icon answers every request exactly as an icon holding all its
// pixmaps from the start would.
#include <QIcon>

#include <functional>

namespace qve {

// An icon that answers every request as the icon make returns would, make
// being called on the first request that needs a pixmap or a size.
QIcon DeferredIcon(std::function<QIcon()> make);

// The palette button of a type code: its picture for the device pixel ratios 1,
// 1.25, 1.5, 2 and 3. A null icon for a code without a picture.
QIcon PaletteButtonIcon(int type);
// The sides of the window icon's pixmaps. The window system asks for every
// size an icon holds and the editor draws each one at start; the title bar and
// the task switcher use these, and the larger sizes come from the icon theme
// the package installs (the desktop entry names it).
inline constexpr int kApplicationIconSides[] = {16, 32, 48};
// The application's window icon: the core's picture at kApplicationIconSides.
QIcon ApplicationIcon();

} // namespace qve
