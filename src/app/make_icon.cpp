// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders the core's picture as the application icon, a PNG of the
// given side, for the desktop entry.
#include "model/Codes.h"
#include "ui/PalettePictures.h"

#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qve-make-icon OUTPUT.png SIDE\n");
        return 2;
    }
    const int side = std::atoi(argv[2]);
    if (side < 16 || side > 1024) {
        std::fprintf(stderr, "qve-make-icon: side must lie in 16..1024\n");
        return 2;
    }
    const QImage image = qve::PaletteImage(qve::kTypeCore, side);
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "qve-make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
