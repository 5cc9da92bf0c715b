// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own translations, for the standard dialogs and buttons.
class QCoreApplication;

namespace qve {

// Loads Qt's own Japanese translations, so that the standard file and colour
// dialogs and the message box buttons speak the window's language whatever
// the desktop's. Missing translation files leave the dialogs in English.
void InstallQtTranslations(QCoreApplication& app);

} // namespace qve
