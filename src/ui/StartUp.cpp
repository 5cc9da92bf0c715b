#include "ui/StartUp.h"

#include "model/MapGeometry.h"
#include "ui/PalettePictures.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QIcon>

namespace qve {

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("qve"));
    QApplication::setDesktopFileName(QStringLiteral("qve"));
    InstallQtTranslations(app);

    // The window's icon is the core's picture.
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(PaletteImage(kTypeCore, side)));
    QApplication::setWindowIcon(icon);
}

} // namespace qve
