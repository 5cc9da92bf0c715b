// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys and the panel's boxes: the menu shortcuts reach the window
// from a box, Ctrl+Z is the box's only while it holds unstored typing, a click
// into a box selects its text, a stored frame shows what was stored, and a
// refused paste says why.
#include "FormDriver.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

void Show(FormDriver& d) {
    d.form->show();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
}

// A new window with a Chip east of the core (view cell 61, map cell 481),
// current; box has the focus.
QLineEdit* ChipAndBox(FormDriver& d, const QString& box) {
    Show(d);
    d.Palette(kTypeChip);
    d.Cell(61);
    QLineEdit* edit = d.Find<QLineEdit>(box);
    edit->setFocus();
    return edit;
}

} // namespace

class TestEditingKeys : public QObject {
    Q_OBJECT
  private slots:
    void menuKeysReachTheWindowFromABox_data();
    void menuKeysReachTheWindowFromABox();
    void undoKeyInABox_data();
    void undoKeyInABox();
    void clickIntoFocusedBoxSelectsItsText();
    void storedFrameShowsTheStoredValues();
    void refusedPasteSaysWhy();
};

void TestEditingKeys::menuKeysReachTheWindowFromABox_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stored"); // Enter stored the box, else it holds typing
    for (const bool stored : {true, false}) {
        const char* state = stored ? "stored" : "typing";
        QTest::addRow("Ctrl+N, %s", state) << int(Qt::Key_N) << stored;
        QTest::addRow("Ctrl+O, %s", state) << int(Qt::Key_O) << stored;
        QTest::addRow("Ctrl+S, %s", state) << int(Qt::Key_S) << stored;
        QTest::addRow("Ctrl+E, %s", state) << int(Qt::Key_E) << stored;
        QTest::addRow("Ctrl+Q, %s", state) << int(Qt::Key_Q) << stored;
    }
}

void TestEditingKeys::menuKeysReachTheWindowFromABox() {
    QFETCH(int, key);
    QFETCH(bool, stored);
    FormDriver d;
    QLineEdit* box = ChipAndBox(d, QStringLiteral("info_0"));
    d.Type(QStringLiteral("info_0"), QStringLiteral("45"));
    if (stored) {
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(d.Chip(481).Angle, 45.0);
    }
    QVERIFY(box->hasFocus());
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    // A save or an export asks first whether to store the typing.
    d.dialogs->storeAnswers.push_back(StoreAnswer::Store);
    QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
    switch (key) {
    case Qt::Key_N:
        QCOMPARE(d.dialogs->saveQuestions, 1);
        QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast); // the new model
        break;
    case Qt::Key_O:
        QCOMPARE(d.dialogs->saveQuestions, 1);
        QCOMPARE(d.dialogs->titles, std::vector<std::string>{std::string()});
        break;
    case Qt::Key_S:
        QCOMPARE(d.dialogs->storeQuestions.size(), size_t(stored ? 0 : 1));
        QCOMPARE(d.dialogs->ownFiles.size(), size_t(1));
        break;
    case Qt::Key_E:
        QCOMPARE(d.dialogs->storeQuestions.size(), size_t(stored ? 0 : 1));
        QCOMPARE(d.dialogs->titles, std::vector<std::string>{"Quorvel形式で保存"});
        break;
    default:
        QCOMPARE(d.dialogs->saveQuestions, 1);
        QVERIFY(!d.form->isVisible());
    }
}

void TestEditingKeys::undoKeyInABox_data() {
    QTest::addColumn<QString>("after"); // what followed the typing of 45
    QTest::addColumn<QString>("text");  // the box afterwards
    QTest::addColumn<double>("angle");  // the Chip's angle afterwards
    QTest::addColumn<int>("current");
    // Typing not yet stored: the box's own undo, the model untouched.
    QTest::newRow("typing") << ""
                            << "0" << 0.0 << 481;
    // Stored by Enter: the window's Undo takes the 45 back, and only that.
    QTest::newRow("stored") << "Enter"
                            << "0" << 0.0 << 481;
    // Refilled by a click on the core: the window's Undo takes the click back.
    QTest::newRow("refilled") << "click"
                              << "0" << 0.0 << 481;
}

void TestEditingKeys::undoKeyInABox() {
    QFETCH(QString, after);
    QFETCH(QString, text);
    QFETCH(double, angle);
    QFETCH(int, current);
    FormDriver d;
    QLineEdit* box = ChipAndBox(d, QStringLiteral("info_0"));
    QTest::keyClicks(box, QStringLiteral("45"));
    if (after == "Enter") {
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(d.Chip(481).Angle, 45.0);
    } else if (after == "click") {
        d.Cell(60);
        QCOMPARE(d.editor().CurChip(), kCoreCell);
        box->setFocus();
    }
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
    QCOMPARE(d.Chip(481).ChipType, kTypeChip); // the click that placed it stays
    QCOMPARE(d.Chip(481).Angle, angle);
    QCOMPARE(d.editor().CurChip(), current);
}

// After a refused "設定" the box has the focus with its text selected; a click
// into it keeps the whole text selected, so typing replaces it.
void TestEditingKeys::clickIntoFocusedBoxSelectsItsText() {
    FormDriver d;
    QLineEdit* box = ChipAndBox(d, QStringLiteral("info_1"));
    d.Type(QStringLiteral("info_1"), QStringLiteral("0-30"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY(box->hasFocus());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QCOMPARE(box->selectedText(), QStringLiteral("0-30"));
    QTest::keyClicks(box, QStringLiteral("15"));
    QCOMPARE(box->text(), QStringLiteral("15"));
}

// The key table stores whole numbers and the chip info frame numbers: after
// "設定" the frame's boxes show what the chip holds; the other frame keeps what
// was typed in it.
void TestEditingKeys::storedFrameShowsTheStoredValues() {
    FormDriver d;
    ChipAndBox(d, QStringLiteral("KeyAngle_0"));
    d.Type(QStringLiteral("KeyAngle_0"), QStringLiteral("2.5"));
    d.Type(QStringLiteral("KeyPower_0"), QStringLiteral("3.5"));
    d.Type(QStringLiteral("KeyAngle_1"), QStringLiteral("-0.5"));
    d.Type(QStringLiteral("KeyPower_1"), QStringLiteral("1e3"));
    d.Type(QStringLiteral("info_0"), QStringLiteral("12.5e1"));
    d.Press(QStringLiteral("Command3"));
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_0")), QStringLiteral("2"));
    QCOMPARE(d.Text(QStringLiteral("KeyPower_0")), QStringLiteral("4"));
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_1")), QStringLiteral("0"));
    QCOMPARE(d.Text(QStringLiteral("KeyPower_1")), QStringLiteral("1000"));
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("12.5e1")); // not stored yet
    d.Type(QStringLiteral("KeyAngle_2"), QStringLiteral("9"));
    d.Press(QStringLiteral("Command2"));
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("125"));
    QCOMPARE(d.Chip(481).Angle, 125.0);
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_2")), QStringLiteral("9")); // not stored yet
    QVERIFY(d.dialogs->messages.empty());
}

void TestEditingKeys::refusedPasteSaysWhy() {
    FormDriver d;
    Show(d);
    d.Palette(kTypeChip);
    d.Cell(61); // 481
    d.Cell(62); // 482, east of it
    d.Palette(kToolCopy);
    d.Cell(61);
    d.Palette(kToolPaste);
    const auto before = std::make_unique<ChipMap>(d.editor().Map());
    d.Cell(59); // 479: the copied Chip east of it would cover the core
    QCOMPARE(d.dialogs->messages,
             std::vector<std::string>{
                 "貼り付けられません: 貼り付けるチップがセル480 (行15 列15)のコアに重なります。"});
    QVERIFY(d.editor().Map() == *before);
    QCOMPARE(d.editor().SelTool(), kToolPaste);
}

QTEST_MAIN(TestEditingKeys)
#include "test_editingkeys.moc"
