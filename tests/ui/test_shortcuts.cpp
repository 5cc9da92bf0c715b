// SPDX-License-Identifier: GPL-3.0-or-later
// The menus' shortcuts in the real window: each key reaches its menu item,
// with the item's questions and dialogs.
#include "FormDriver.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestShortcuts : public QObject {
    Q_OBJECT
  private slots:
    // Each key pressed with a chip added east of the core (unsaved, so "新規",
    // "開く" and "終了" ask first; the answer is Discard, and a file dialog is
    // cancelled): how often the question came, the titles of the file dialogs
    // that opened (how many of them Save As), what the cell east of the core
    // holds and whether the window stays.
    void shortcutsReachTheMenus_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("fileDialogs");
        QTest::addColumn<int>("saveDialogs");
        QTest::addColumn<int>("east");
        QTest::addColumn<bool>("visible");
        const QStringList none;
        const QStringList untitled{QString()};
        QTest::newRow("Ctrl+N, 新規")
            << int(Qt::Key_N) << false << 1 << none << 0 << int(kTypeMarkerEast) << true;
        QTest::newRow("Ctrl+O, 開く")
            << int(Qt::Key_O) << false << 1 << untitled << 0 << int(kTypeChip) << true;
        // A model with no file yet: "上書き保存" asks for a name as "保存" does.
        QTest::newRow("Ctrl+S, 上書き保存")
            << int(Qt::Key_S) << false << 0 << untitled << 1 << int(kTypeChip) << true;
        QTest::newRow("Ctrl+Shift+S, 保存")
            << int(Qt::Key_S) << true << 0 << untitled << 1 << int(kTypeChip) << true;
        QTest::newRow("Ctrl+E, Quorvel形式で保存")
            << int(Qt::Key_E) << false << 0 << QStringList{QStringLiteral("Quorvel形式で保存")} << 1
            << int(kTypeChip) << true;
        QTest::newRow("Ctrl+Q, 終了")
            << int(Qt::Key_Q) << false << 1 << none << 0 << int(kTypeChip) << false;
        QTest::newRow("Ctrl+Z, 元に戻す")
            << int(Qt::Key_Z) << false << 0 << none << 0 << int(kTypeMarkerEast) << true;
    }
    void shortcutsReachTheMenus() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, asked);
        QFETCH(QStringList, fileDialogs);
        QFETCH(int, saveDialogs);
        QFETCH(int, east);
        QFETCH(bool, visible);
        FormDriver d;
        d.ShowActive();
        d.AddChip();
        d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
        QTest::keyClick(d.form.get(), Qt::Key(key),
                        shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        QCOMPARE(d.dialogs->saveQuestions, asked);
        QStringList titles;
        for (const std::string& title : d.dialogs->titles) {
            titles.append(QString::fromStdString(title));
        }
        QCOMPARE(titles, fileDialogs);
        QCOMPARE(d.dialogs->ownFiles.size(), size_t(saveDialogs));
        QCOMPARE(d.Chip(481).ChipType, int16_t(east));
        QCOMPARE(d.form->isVisible(), visible);
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
