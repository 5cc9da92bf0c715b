// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard reaches every region and every cell says where it is: F6 and
// Shift+F6 go round the view, the palette, the chip info frame, the key table
// and the overview while it is open; Delete in the view deletes as the Delete
// tool does, in one undo step, and Escape forgets a picked chip; a view
// cell's tooltip and a screen reader's names use the model check's words for
// a cell; the two "設定" buttons are named by their frames, the chip info
// frame by its chip, and the hidden core button is not read at all.
#include "FormDriver.h"
#include "io/ProjectFile.h"
#include "ui/Overview.h"
#include "ui/ViewAccessible.h"
#include "ui/ViewGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

QString NameOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

struct RegionDriver : FormDriver {
    ViewGrid* view = nullptr;
    RegionDriver() {
        view = Find<ViewGrid>(QStringLiteral("View"));
        ShowActive();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form.get(), key, modifiers);
    }
    QString FocusName() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // The view with the keyboard cell on view cell index.
    void KeysOn(int index) const {
        view->setFocus(Qt::TabFocusReason);
        const int from = view->KeyboardCell();
        const int rows = index / kViewSide - from / kViewSide;
        const int columns = index % kViewSide - from % kViewSide;
        for (int i = 0; i < std::abs(rows); ++i) {
            Key(rows < 0 ? Qt::Key_Up : Qt::Key_Down);
        }
        for (int i = 0; i < std::abs(columns); ++i) {
            Key(columns < 0 ? Qt::Key_Left : Qt::Key_Right);
        }
        QCOMPARE(view->KeyboardCell(), index);
    }
};

} // namespace

class TestRegions : public QObject {
    Q_OBJECT
  private slots:
    void f6GoesRoundTheRegions();
    void f6ReachesTheOverview();
    void deleteDeletesAsTheDeleteTool();
    void deleteOnNothingChangesNothing();
    void escapeForgetsThePick();
    void viewCellTooltipsNameTheCell_data();
    void viewCellTooltipsNameTheCell();
    void panelNames();
};

void TestRegions::f6GoesRoundTheRegions() {
    RegionDriver d;
    d.Palette(kToolCopy); // the palette's region starts on the chosen tool
    d.Find<QLineEdit>(QStringLiteral("KeyPower_7"))->setFocus();
    const QStringList forward{QStringLiteral("View"), QStringLiteral("Command1_12"),
                              QStringLiteral("info_0"), QStringLiteral("KeyAngle_0"),
                              QStringLiteral("View")};
    for (const QString& name : forward) {
        d.Key(Qt::Key_F6);
        QCOMPARE(d.FocusName(), name);
    }
    // Entering the view shows the keyboard cell, as Tab does.
    QVERIFY(d.view->KeyboardCellShown());
    const QStringList back{QStringLiteral("KeyAngle_0"), QStringLiteral("info_0"),
                           QStringLiteral("Command1_12"), QStringLiteral("View")};
    for (const QString& name : back) {
        d.Key(Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(d.FocusName(), name);
    }
    // From a scroll bar, the view counts as the region it is in.
    d.Find<QScrollBar>(QStringLiteral("V"))->setFocus();
    d.Key(Qt::Key_F6);
    QCOMPARE(d.FocusName(), QStringLiteral("Command1_12"));
}

void TestRegions::f6ReachesTheOverview() {
    RegionDriver d;
    d.Menu(QStringLiteral("overview"));
    Overview* overview = d.form->overview();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    d.Find<QLineEdit>(QStringLiteral("KeyAngle_3"))->setFocus();
    d.form->NextRegion();
    QTRY_COMPARE(QApplication::focusWidget(), overview->Map());
    // From the overview on to the main window's first region.
    d.form->NextRegion();
    QTRY_COMPARE(d.FocusName(), QStringLiteral("View"));
    d.form->PreviousRegion();
    QTRY_COMPARE(QApplication::focusWidget(), overview->Map());
    // Closed, it is left out.
    overview->close();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    d.Find<QLineEdit>(QStringLiteral("KeyAngle_3"))->setFocus();
    d.Key(Qt::Key_F6);
    QCOMPARE(d.FocusName(), QStringLiteral("View"));
}

void TestRegions::deleteDeletesAsTheDeleteTool() {
    RegionDriver d;
    // A Wheel east of the core and another east of it.
    d.Palette(kTypeWheel);
    d.Cell(61);
    d.Cell(62);
    d.Palette(kTypeJet);
    d.KeysOn(61);
    d.Key(Qt::Key_Delete);
    QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast);
    QCOMPARE(d.Chip(482).ChipType, kTypeEmpty);
    QCOMPARE(d.editor().CurChip(), kCoreCell);
    // The tool chosen stays; the view keeps the keys.
    QCOMPARE(d.editor().SelTool(), kTypeJet);
    QCOMPARE(d.FocusName(), QStringLiteral("View"));
    // One undo brings both chips back.
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.Chip(481).ChipType, kTypeWheel);
    QCOMPARE(d.Chip(482).ChipType, kTypeWheel);
}

void TestRegions::deleteOnNothingChangesNothing() {
    RegionDriver d;
    d.Palette(kToolLink);
    d.KeysOn(0);
    const std::string before = ProjectText(d.editor().Map(), d.editor().FileVersion);
    d.Key(Qt::Key_Delete);
    QCOMPARE(ProjectText(d.editor().Map(), d.editor().FileVersion), before);
    QCOMPARE(d.editor().SelTool(), kToolLink);
    QVERIFY(d.dialogs->messages.empty());
}

void TestRegions::escapeForgetsThePick() {
    RegionDriver d;
    d.AddChip();
    d.Palette(kToolLink);
    d.KeysOn(61);
    d.Key(Qt::Key_Space);
    QCOMPARE(d.editor().LinkFrom(), int16_t(481));
    QVERIFY(NameOf(d.form->Chip(61)).contains(QStringLiteral("リンク元")));
    d.Key(Qt::Key_Escape);
    QCOMPARE(d.editor().LinkFrom(), int16_t(-1));
    QCOMPARE(d.editor().SelTool(), kToolLink);
    QVERIFY(!NameOf(d.form->Chip(61)).contains(QStringLiteral("リンク元")));
}

void TestRegions::viewCellTooltipsNameTheCell_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("tip");
    QTest::newRow("core") << 60 << "セル480 (行15 列15) コア、親";
    QTest::newRow("current") << 61 << "セル481 (行15 列16) ラダー、選択中";
    QTest::newRow("marker") << 62 << "セル482 (行15 列17) 取り付け位置(右)";
    QTest::newRow("corner") << 120 << "セル640 (行20 列20) 空き";
}

void TestRegions::viewCellTooltipsNameTheCell() {
    QFETCH(int, cell);
    QFETCH(QString, tip);
    RegionDriver d;
    d.Palette(kTypeRudder);
    d.Cell(61);
    const QImage before = d.form->grab().toImage();
    ViewCell* target = d.form->Chip(cell);
    QHelpEvent help(QEvent::ToolTip, QPoint(16, 16), target->mapToGlobal(QPoint(16, 16)));
    QApplication::sendEvent(target, &help);
    QTRY_COMPARE(QToolTip::text(), tip);
    // The same words for a screen reader, and the window itself unchanged.
    QCOMPARE(NameOf(target), tip);
    QCOMPARE(d.form->grab().toImage(), before);
    QToolTip::hideText();
}

void TestRegions::panelNames() {
    RegionDriver d;
    QCOMPARE(NameOf(d.Find<QPushButton>(QStringLiteral("Command2"))),
             QStringLiteral("チップ情報 設定"));
    QCOMPARE(NameOf(d.Find<QPushButton>(QStringLiteral("Command3"))),
             QStringLiteral("キー操作(変化量) 設定"));
    auto* frame = d.Find<QGroupBox>(QStringLiteral("Frame2"));
    QCOMPARE(NameOf(frame), QStringLiteral("チップ情報 セル480 (行15 列15) コア"));
    QCOMPARE(frame->title(), QStringLiteral("チップ情報"));
    d.Palette(kTypeTrim);
    d.Cell(49);
    QCOMPARE(NameOf(frame), QStringLiteral("チップ情報 セル449 (行14 列15) トリム"));
    // The core's button holds a picture only: no screen reader meets it.
    QWidget* core = d.Find<QPushButton>(QStringLiteral("Command1_9"));
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(d.form->centralWidget());
    for (int i = 0; i < client->childCount(); ++i) {
        QVERIFY(client->child(i)->object() != core);
    }
    QCOMPARE(client->indexOfChild(QAccessible::queryAccessibleInterface(core)), -1);
}

QTEST_MAIN(TestRegions)
#include "test_regions.moc"
