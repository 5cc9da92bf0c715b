// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > "モデルの確認" in the real window: one message with the count and every
// finding in its details, the first finding's chip made current and brought
// into view, the model unchanged; or a message that nothing was found. F7
// reaches the item.
#include "FormDriver.h"

#include <QScrollBar>
#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestCheckMenu : public QObject {
    Q_OBJECT
  private slots:
    void nothingFound();
    void findingsShownAndFirstChipCurrent();
    void F7ReachesTheItem();
};

void TestCheckMenu::nothingFound() {
    FormDriver d;
    d.Palette(kTypeChip);
    d.Cell(61);
    d.Cell(60); // the core current again
    const QString caption = d.form->windowTitle();
    d.Menu(QStringLiteral("check"));
    QCOMPARE(d.dialogs->messages,
             std::vector<std::string>{
                 "モデルを確認しました。ゲームで気になる箇所は見つかりませんでした。"});
    QCOMPARE(d.dialogs->messageDetails, std::vector<std::string>{std::string()});
    QCOMPARE(d.editor().CurChip(), kCoreCell);
    QCOMPARE(d.form->windowTitle(), caption);
}

void TestCheckMenu::findingsShownAndFirstChipCurrent() {
    FormDriver d;
    // A Chip placed on an empty cell, never linked, with a key step on an angle
    // that has no range; then the core current and the view scrolled away.
    d.Palette(kTypeChip);
    d.Cell(0); // map cell 320, row 10, column 10
    d.Type(QStringLiteral("KeyAngle_4"), QStringLiteral("5"));
    d.Press(QStringLiteral("Command3"));
    d.Cell(60);
    QScrollBar* H = d.Find<QScrollBar>(QStringLiteral("H"));
    H->setValue(21);
    QVERIFY(!d.editor().IsVisible(320));
    auto before = std::make_unique<ChipMap>();
    CopyMap(d.editor().Map(), *before);
    const QString caption = d.form->windowTitle();

    d.Menu(QStringLiteral("check"));
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    const std::string first = "セル320 (行10 列10) チップ: どこにもつながっていないため、"
                              "ゲームに現れません。";
    const std::string second = "セル320 (行10 列10) チップ: 角度に最大・最小がないため、"
                               "ゲームではキーで角度が変わりません。";
    QCOMPARE(d.dialogs->messages[0],
             "モデルを確認しました。ゲームで気になる箇所が2件あります。\n\n" + first + "\n" +
                 second);
    QCOMPARE(d.dialogs->messageDetails[0], first + "\n" + second + "\n");
    // The chip of the first finding is current, in view, with its markers.
    QCOMPARE(d.editor().CurChip(), int16_t{320});
    QVERIFY(d.editor().IsVisible(320));
    QCOMPARE(d.editor().H(), int16_t(H->value()));
    QCOMPARE(d.Chip(321).ChipType, kTypeMarkerEast);
    // Nothing of the model changed, and nothing became unsaved.
    QVERIFY(SameModel(d.editor().Map(), *before));
    QCOMPARE(d.form->windowTitle(), caption);
}

void TestCheckMenu::F7ReachesTheItem() {
    FormDriver d;
    d.form->show();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    // A text box with the focus leaves the key to the window.
    d.Find<QLineEdit>(QStringLiteral("info_0"))->setFocus();
    QTest::keyClick(d.form.get(), Qt::Key_F7);
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
}

QTEST_MAIN(TestCheckMenu)
#include "test_checkmenu.moc"
