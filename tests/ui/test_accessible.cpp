// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader reads it: every control by a name that says
// what it is, the view as a table of 11 x 11 named cells whose names follow
// the clicks, and the keyboard cell as the focused cell. (The events that
// carry the changes reach a reader only through the desktop's accessibility
// bus: the smoke test qve_accessibility.sh hears them.)
#include "FormDriver.h"
#include "ui/ViewCell.h"
#include "ui/ViewGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

QAccessibleInterface* Of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
QString NameOf(QObject* object) {
    return Of(object)->text(QAccessible::Name);
}

struct ReadDriver : FormDriver {
    ViewGrid* view = nullptr;
    ReadDriver() {
        view = Find<ViewGrid>(QStringLiteral("View"));
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the window never became active");
        }
    }
    QAccessibleTableInterface* Table() const { return Of(view)->tableInterface(); }
    QString CellName(int index) const {
        return Table()->cellAt(index / kViewSide, index % kViewSide)->text(QAccessible::Name);
    }
};

} // namespace

class TestAccessible : public QObject {
    Q_OBJECT
  private slots:
    void controlsAreNamed_data();
    void controlsAreNamed();
    void everyControlThatTakesTheFocusHasAName();
    void viewIsATableOfCells_data();
    void viewIsATableOfCells();
    void cellNamesFollowTheClicks();
    void keyboardCellIsReportedAsTheFocus();
    void colourSwatchSaysWhichColour();
};

void TestAccessible::controlsAreNamed_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    const int button = QAccessible::Button;
    const int box = QAccessible::EditableText;
    // Chip tools by their tooltip's name, editing tools by their caption.
    QTest::newRow("chip") << "Command1_0"
                          << "チップ" << button;
    QTest::newRow("frame") << "Command1_3"
                           << "チップ(フレーム)" << button;
    QTest::newRow("jet") << "Command1_5"
                         << "ジェット" << button;
    QTest::newRow("copy") << "Command1_12"
                          << "コピー" << button;
    // Boxes by their row and column captions.
    QTest::newRow("default angle") << "info_0"
                                   << "標準(default) 角度(angle)" << box;
    QTest::newRow("default power") << "info_7"
                                   << "標準(default) パワー(power)" << box;
    QTest::newRow("max angle") << "info_1"
                               << "最大(max) 角度(angle)" << box;
    QTest::newRow("step power") << "info_6"
                                << "復帰速度(step) パワー(power)" << box;
    QTest::newRow("up power") << "KeyPower_0"
                              << "↑ パワー(power)" << box;
    QTest::newRow("down angle") << "KeyAngle_1"
                                << "↓ 角度(angle)" << box;
    QTest::newRow("D power") << "KeyPower_9"
                             << "D パワー(power)" << box;
    QTest::newRow("vertical bar") << "V"
                                  << "縦スクロールバー" << int(QAccessible::ScrollBar);
    QTest::newRow("horizontal bar") << "H"
                                    << "横スクロールバー" << int(QAccessible::ScrollBar);
    QTest::newRow("selected tool") << "Image1"
                                   << "選択中のツール: チップ" << int(QAccessible::Graphic);
    QTest::newRow("swatch") << "Color"
                            << "色: デフォルト色" << int(QAccessible::Graphic);
    QTest::newRow("view") << "View"
                          << "チップ配置" << int(QAccessible::Table);
}

void TestAccessible::controlsAreNamed() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    ReadDriver d;
    QWidget* widget = d.Find<QWidget>(control);
    QCOMPARE(NameOf(widget), name);
    QCOMPARE(int(Of(widget)->role()), role);
}

// Everything Tab reaches says what it is, and the client area lists the view
// once, as its table, not as 121 nameless cells.
void TestAccessible::everyControlThatTakesTheFocusHasAName() {
    ReadDriver d;
    for (QWidget* widget : d.form->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(d.form.get()) && widget->focusPolicy() & Qt::TabFocus) {
            QVERIFY2(!NameOf(widget).isEmpty(), qPrintable(widget->objectName()));
        }
    }
    QAccessibleInterface* client = Of(d.form->centralWidget());
    int tables = 0;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        QVERIFY(!qobject_cast<ViewCell*>(child->object()));
        QCOMPARE(client->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), d.form->centralWidget());
        tables += child->object() == d.view ? 1 : 0;
    }
    QCOMPARE(tables, 1);
}

void TestAccessible::viewIsATableOfCells_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("name");
    QTest::newRow("core") << 60 << "セル480 (行15 列15) コア、選択中";
    QTest::newRow("east marker") << 61 << "セル481 (行15 列16) 取り付け位置(右)";
    QTest::newRow("west marker") << 59 << "セル479 (行15 列14) 取り付け位置(左)";
    QTest::newRow("south marker") << 71 << "セル511 (行16 列15) 取り付け位置(下)";
    QTest::newRow("north marker") << 49 << "セル449 (行14 列15) 取り付け位置(上)";
    QTest::newRow("empty") << 0 << "セル320 (行10 列10) 空き";
    QTest::newRow("last") << 120 << "セル640 (行20 列20) 空き";
}

void TestAccessible::viewIsATableOfCells() {
    QFETCH(int, cell);
    QFETCH(QString, name);
    ReadDriver d;
    QAccessibleInterface* table = Of(d.view);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), kViewSide);
    QCOMPARE(grid->columnCount(), kViewSide);
    QCOMPARE(table->childCount(), kViewCells);
    QAccessibleInterface* item = grid->cellAt(cell / kViewSide, cell % kViewSide);
    QCOMPARE(item->text(QAccessible::Name), name);
    QCOMPARE(item->role(), QAccessible::Cell);
    QCOMPARE(item->object(), d.form->Chip(cell));
    QCOMPARE(item->parent()->object(), d.view);
    QCOMPARE(table->indexOfChild(item), cell);
    QAccessibleTableCellInterface* place = item->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), cell / kViewSide);
    QCOMPARE(place->columnIndex(), cell % kViewSide);
    // Where cells overlap, the point belongs to the cell on top.
    const QRect r = item->rect();
    QCOMPARE(table->childAt(r.x() + 16, r.y() + 16), item);
}

void TestAccessible::cellNamesFollowTheClicks() {
    ReadDriver d;
    // Read once, as a screen reader does when it meets the window.
    QCOMPARE(d.CellName(61), QStringLiteral("セル481 (行15 列16) 取り付け位置(右)"));
    d.view->setFocus();
    d.Palette(kTypeWheel);
    d.Cell(61);
    QCOMPARE(d.CellName(61), QStringLiteral("セル481 (行15 列16) ホイール、選択中"));
    QCOMPARE(d.CellName(60), QStringLiteral("セル480 (行15 列15) コア、親"));
    QCOMPARE(d.CellName(62), QStringLiteral("セル482 (行15 列17) 取り付け位置(右)"));
    // Picking a chip for Link redraws nothing; its name says it all the same.
    d.Palette(kToolLink);
    d.Cell(61);
    QCOMPARE(d.CellName(61), QStringLiteral("セル481 (行15 列16) ホイール、選択中、リンク元"));
    // Choosing a tool forgets the pick.
    d.Palette(kTypeChip);
    QCOMPARE(d.CellName(61), QStringLiteral("セル481 (行15 列16) ホイール、選択中"));
}

void TestAccessible::keyboardCellIsReportedAsTheFocus() {
    ReadDriver d;
    d.Find<QScrollBar>(QStringLiteral("H"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QAccessibleInterface* table = Of(d.view);
    QCOMPARE(table->focusChild()->object(), d.form->Chip(60));
    QVERIFY(Of(d.form->Chip(60))->state().focused);
    QTest::keyClick(d.view, Qt::Key_Down);
    QVERIFY(!Of(d.form->Chip(60))->state().focused);
    QVERIFY(Of(d.form->Chip(71))->state().focused);
    // A click with the keys on the marker below.
    QTest::keyClick(d.view, Qt::Key_Space);
    QCOMPARE(d.CellName(71), QStringLiteral("セル511 (行16 列15) チップ、選択中"));
    // A mouse click ends the keyboard cell: nothing is focused inside the view.
    d.Cell(50);
    QVERIFY(!table->focusChild());
}

void TestAccessible::colourSwatchSaysWhichColour() {
    ReadDriver d;
    QLabel* swatch = d.Find<QLabel>(QStringLiteral("Color"));
    d.dialogs->colourAnswers.push_back(0x0080FFu); // red 255, green 128, blue 0
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(NameOf(swatch), QStringLiteral("色: 赤 255 緑 128 青 0"));
    d.Press(QStringLiteral("Command5"));
    QCOMPARE(NameOf(swatch), QStringLiteral("色: デフォルト色"));
    // The selected-tool picture names the tool, an editing tool by its caption.
    d.Palette(kToolCut);
    QCOMPARE(NameOf(d.Find<QLabel>(QStringLiteral("Image1"))),
             QStringLiteral("選択中のツール: 切り取り"));
}

QTEST_MAIN(TestAccessible)
#include "test_accessible.moc"
