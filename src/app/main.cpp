// qve: the chip model editor. It reads nothing at start-up and takes no command
// line of its own.
#include "io/FileAccess.h"
#include "ui/Form1.h"
#include "ui/PalettePictures.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    qve::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qve"));
    QApplication::setDesktopFileName(QStringLiteral("qve"));
    qve::InstallQtTranslations(app);

    // The window's icon is the core's picture.
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(qve::PaletteImage(qve::kTypeCore, side)));
    QApplication::setWindowIcon(icon);

    qve::Form1 window;
    window.show();
    return app.exec();
}
