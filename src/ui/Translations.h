// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own translations, for the standard dialogs and buttons.
class QCoreApplication;

namespace qve {

// Loads Qt's own translations for the desktop's language, so that the standard
// file and colour dialogs and the message box buttons speak it. Missing
// translation files leave the dialogs in English.
void InstallQtTranslations(QCoreApplication& app);

} // namespace qve
