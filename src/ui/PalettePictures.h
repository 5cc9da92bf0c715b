// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 32 x 32 pictures of the palette buttons, drawn by the editor itself. The
// picture of a type code is the one that the view and the colour swatch show for
// a chip of that code.
#include <QImage>
#include <QPixmap>

class QPainter;

namespace qve {

inline constexpr int kPictureSide = 32;

// True for the type codes 0 to 7 and 9; 10 to 14 are caption tools, 8 is unused.
bool HasPalettePicture(int type);
// Draws the picture of a type code into the square (0,0)-(31,31) of the painter's
// logical coordinates; nothing for a code without a picture.
void DrawPalettePicture(QPainter& painter, int type);
// The picture rendered for a device pixel ratio (crisp on high-DPI screens);
// a null pixmap for a code without a picture. Cached per code and ratio in
// Qt's pixmap cache.
QPixmap PalettePixmap(int type, qreal devicePixelRatio = 1.0);
// The picture scaled to side x side pixels, for the application icon.
QImage PaletteImage(int type, int side);

} // namespace qve
