// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StartUp.h"

#include "ui/PaletteIcon.h"
#include "ui/Translations.h"
#include "ui/WindowStyle.h"

#include <QApplication>

namespace qve {

void PrepareApplication(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("qve"));
    QApplication::setDesktopFileName(QStringLiteral("qve"));
    InstallQtTranslations(app);
    InstallWindowStyle(app);

    // The window's icon is the core's picture.
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace qve
