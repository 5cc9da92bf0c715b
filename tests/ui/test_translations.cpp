// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own words in the window (the standard buttons, "Show Details...", the
// file dialogs) are Japanese like every other text, also for a user whose
// locale is not.
#include "ui/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QtTest>

#include <cstdlib>

class TestTranslations : public QObject {
    Q_OBJECT
  private slots:
    void qtWordsAreJapanese() {
        qve::InstallQtTranslations(*QCoreApplication::instance());
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("qve"), QStringLiteral("x"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        for (const auto button : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel}) {
            const QString text = box.button(button)->text();
            QVERIFY2(!text.isEmpty() && text.front().unicode() >= 0x3000, qPrintable(text));
        }
        box.setDetailedText(QStringLiteral("details"));
        bool detailsButton = false;
        for (QAbstractButton* button : box.buttons()) {
            if (box.buttonRole(button) == QMessageBox::ActionRole) {
                detailsButton = true;
                QVERIFY2(!button->text().contains(QStringLiteral("Details")),
                         qPrintable(button->text()));
            }
        }
        QVERIFY(detailsButton);
        QFileDialog dialog;
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QVERIFY2(!dialog.windowTitle().contains(QStringLiteral("Save")),
                 qPrintable(dialog.windowTitle()));
    }
};

// The user's locale is not Japanese: the words must be all the same.
int main(int argc, char** argv) {
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("LANGUAGE", "en", 1);
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
