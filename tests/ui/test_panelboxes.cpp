// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's text boxes in the real window: Enter stores their frame, a box
// with the focus keeps Ctrl+Z for its typing, a refused value gets the focus
// back, and a click or Tab into a box selects its text.
#include "FormDriver.h"

#include <QtTest>

#include <functional>

using namespace qve;
using namespace qvetest;

namespace {

// The field of a record that a row's box stores into.
using StoredField = std::function<double(const ChipStat&)>;

} // namespace

Q_DECLARE_METATYPE(StoredField)

class TestPanelBoxes : public QObject {
    Q_OBJECT
  private slots:
    void enterStoresTheFrame_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<StoredField>("stored");
        const StoredField maxAngle = [](const ChipStat& c) { return c.MaxAngle; };
        const StoredField keyPower9 = [](const ChipStat& c) { return double(c.GetKeyPower(9)); };
        QTest::newRow("chip info, Return") << "info_1" << int(Qt::Key_Return) << maxAngle;
        QTest::newRow("chip info, keypad Enter") << "info_1" << int(Qt::Key_Enter) << maxAngle;
        QTest::newRow("key table, Return") << "KeyPower_9" << int(Qt::Key_Return) << keyPower9;
        QTest::newRow("key table, keypad Enter") << "KeyPower_9" << int(Qt::Key_Enter) << keyPower9;
    }
    void enterStoresTheFrame() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(StoredField, stored);
        FormDriver d;
        d.ShowActive();
        d.AddChip();
        const Qt::KeyboardModifiers keypad =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        d.Type(box, QStringLiteral("30"));
        QLineEdit* edit = d.Find<QLineEdit>(box);
        QTest::keyClick(edit, Qt::Key(key), keypad);
        QCOMPARE(stored(d.Chip(481)), 30.0);
        // With its checks: a box that holds no number stores nothing.
        d.Type(box, QStringLiteral("0-30"));
        QTest::keyClick(edit, Qt::Key(key), keypad);
        QCOMPARE(d.dialogs->messages.size(), size_t(1));
    }

    // A text box with the focus keeps Ctrl+Z for its typing.
    void undoKeyInABoxUndoesTheTyping() {
        FormDriver d;
        d.ShowActive();
        d.AddChip();
        QLineEdit* box = d.Find<QLineEdit>(QStringLiteral("info_0"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("45"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("0"));
        QCOMPARE(d.Chip(481).ChipType, kTypeChip); // the map's undo did not run
    }

    void refusedPanelValueGetsTheFocus_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::newRow("chip info") << "info_3"
                                   << "Command2";
        QTest::newRow("key table, power") << "KeyPower_6"
                                          << "Command3";
    }
    void refusedPanelValueGetsTheFocus() {
        QFETCH(QString, box);
        QFETCH(QString, button);
        FormDriver d;
        d.form->show();
        QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
        d.AddChip();
        const auto before = std::make_unique<ChipMap>(d.editor().Map());
        d.Type(box, QStringLiteral("0-30"));
        d.Press(button);
        QCOMPARE(d.dialogs->messages.size(), size_t(1));
        QVERIFY(d.editor().Map() == *before);
        QLineEdit* edit = d.Find<QLineEdit>(box);
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(edit->selectedText(), QStringLiteral("0-30")); // kept as typed, ready to retype
        QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
    }

    // A click on a box showing "0" selects it, so typing "-30" gives "-30", not
    // "0-30"; a second click, into the box that has the focus, selects it again.
    void clickOnABoxSelectsItsText() {
        FormDriver d;
        d.form->show();
        QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
        d.AddChip();
        QLineEdit* edit = d.Find<QLineEdit>(QStringLiteral("info_3"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(40, 8));
        QCOMPARE(edit->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(edit, QStringLiteral("-30"));
        QCOMPARE(edit->text(), QStringLiteral("-30"));
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(40, 8));
        QCOMPARE(edit->selectedText(), QStringLiteral("-30"));
        d.Press(QStringLiteral("Command2"));
        QCOMPARE(d.Chip(481).MinAngle, -30.0);
        // By Tab as well.
        QLineEdit* next = d.Find<QLineEdit>(QStringLiteral("info_4"));
        next->setFocus(Qt::TabFocusReason);
        QCOMPARE(next->selectedText(), QStringLiteral("0"));
    }

    // A click that also brings the window to the front reaches the box before
    // its focus does, which then comes as the window's own.
    void clickThatActivatesTheWindowSelectsToo() {
        FormDriver d;
        d.AddChip();
        QLineEdit* edit = d.Find<QLineEdit>(QStringLiteral("info_3"));
        const QPointF at(40, 8);
        QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &release);
        QCOMPARE(edit->selectedText(), QString());
        QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &focus);
        QCOMPARE(edit->selectedText(), QStringLiteral("0"));
        // The window coming back to the front without a click selects nothing.
        edit->deselect();
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &back);
        QCOMPARE(edit->selectedText(), QString());
    }
};

QTEST_MAIN(TestPanelBoxes)
#include "test_panelboxes.moc"
