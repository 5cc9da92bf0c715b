// SPDX-License-Identifier: GPL-3.0-or-later
// The view from the keyboard: Tab reaches it, the arrows move the keyboard
// cell and scroll at the view's edge, Space and Enter click as the mouse does,
// Home finds the current chip, letters and digits choose tools; and a person
// who uses only the mouse sees not one pixel of it.
#include "FormDriver.h"
#include "io/ProjectFile.h"
#include "ui/Texts.h"
#include "ui/ViewGrid.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

struct KeyDriver : FormDriver {
    ViewGrid* view = nullptr;
    QScrollBar* H = nullptr;
    QScrollBar* V = nullptr;

    KeyDriver() {
        view = Find<ViewGrid>(QStringLiteral("View"));
        H = Find<QScrollBar>(QStringLiteral("H"));
        V = Find<QScrollBar>(QStringLiteral("V"));
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the window never became active");
        }
    }
    // Into the view with Tab, as a keyboard user comes to it.
    void TabIn() const {
        H->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    void Keys(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {}) const {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        }
    }
    // The arrows from the keyboard cell to view cell index (no scrolling).
    void MoveTo(int index) const {
        const int from = view->KeyboardCell();
        const int rows = index / kViewSide - from / kViewSide;
        const int columns = index % kViewSide - from % kViewSide;
        Keys(rows < 0 ? Qt::Key_Up : Qt::Key_Down, std::abs(rows));
        Keys(columns < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(columns));
    }
    std::string Bytes() const { return ProjectText(editor().Map(), editor().FileVersion); }
    // The view as the screen shows it.
    QImage ViewShot() const {
        form->FlushViewMap();
        return form->centralWidget()->grab(QRect(8, 8, 352, 352)).toImage();
    }
};

// A step of a session: choose a tool, then click a view cell.
struct Step {
    int tool;
    int cell;
};
using Steps = QList<Step>;

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestKeyboardView : public QObject {
    Q_OBJECT
  private slots:
    void tabReachesTheViewAfterTheScrollBars();
    void arrowsMoveTheCellAndScrollAtTheEdges_data();
    void arrowsMoveTheCellAndScrollAtTheEdges();
    void spaceAndEnterClickAsTheMouseDoes_data();
    void spaceAndEnterClickAsTheMouseDoes();
    void homeFindsTheCurrentChip();
    void keysChooseTools_data();
    void keysChooseTools();
    void mouseAloneDrawsNothingNew();
    void keyboardFrameShowsOnEveryBackground_data();
    void keyboardFrameShowsOnEveryBackground();
    void keyboardAloneBuildsTheModelTheMouseBuilds();
};

void TestKeyboardView::tabReachesTheViewAfterTheScrollBars() {
    KeyDriver d;
    // The window opens with the view unframed and without the focus.
    QVERIFY(QApplication::focusWidget() != d.view);
    QVERIFY(!d.view->KeyboardCellShown());
    d.TabIn();
    QCOMPARE(QApplication::focusWidget(), d.view);
    // The current chip (the core) is in view: the keys start on it.
    QVERIFY(d.view->KeyboardCellShown());
    QCOMPARE(d.view->KeyboardCell(), 60);
    QVERIFY(d.form->Chip(60)->HasKeyboardFrame());
    // Leaving the view takes the frame away; Shift+Tab from the palette comes back.
    d.Keys(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != d.view);
    QVERIFY(!d.form->Chip(60)->HasKeyboardFrame());
    d.Keys(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), d.view);
    QVERIFY(d.form->Chip(60)->HasKeyboardFrame());
    // A dialog or another window takes the frame with the focus and gives it back.
    d.Keys(Qt::Key_Right);
    auto* other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    QVERIFY(!d.form->Chip(61)->HasKeyboardFrame());
    other->close();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
    QCOMPARE(QApplication::focusWidget(), d.view);
    QVERIFY(d.form->Chip(61)->HasKeyboardFrame());
    // With the current chip scrolled out of sight the keys start in the middle.
    d.Keys(Qt::Key_Backtab);
    d.H->setValue(21);
    d.editor().Command1_Click(0);
    d.Keys(Qt::Key_Tab);
    QCOMPARE(d.view->KeyboardCell(), 60);
}

void TestKeyboardView::arrowsMoveTheCellAndScrollAtTheEdges_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    // From the middle cell with both bars at 11: five steps reach the edge, the
    // sixth scrolls, and ten more reach the map's edge, where nothing moves.
    QTest::newRow("right once") << Qt::Key_Right << 1 << 61 << 11 << 11;
    QTest::newRow("right to the edge") << Qt::Key_Right << 5 << 65 << 11 << 11;
    QTest::newRow("right scrolls") << Qt::Key_Right << 6 << 65 << 12 << 11;
    QTest::newRow("right to the map's edge") << Qt::Key_Right << 20 << 65 << 21 << 11;
    QTest::newRow("left scrolls") << Qt::Key_Left << 7 << 55 << 9 << 11;
    QTest::newRow("left to the map's edge") << Qt::Key_Left << 30 << 55 << 1 << 11;
    QTest::newRow("up scrolls") << Qt::Key_Up << 6 << 5 << 11 << 10;
    QTest::newRow("up to the map's edge") << Qt::Key_Up << 30 << 5 << 11 << 1;
    QTest::newRow("down scrolls") << Qt::Key_Down << 8 << 115 << 11 << 14;
    QTest::newRow("down to the map's edge") << Qt::Key_Down << 30 << 115 << 11 << 21;
}

void TestKeyboardView::arrowsMoveTheCellAndScrollAtTheEdges() {
    QFETCH(Qt::Key, key);
    QFETCH(int, times);
    QFETCH(int, cell);
    QFETCH(int, h);
    QFETCH(int, v);
    KeyDriver d;
    d.TabIn();
    d.Keys(key, times);
    QCOMPARE(d.view->KeyboardCell(), cell);
    QCOMPARE(d.H->value(), h);
    QCOMPARE(d.V->value(), v);
    // A scroll by key is a scroll: the editor and the drawn view follow it.
    QCOMPARE(d.editor().H(), h);
    QCOMPARE(d.editor().V(), v);
    QCOMPARE(d.form->Chip(cell)->Picture(),
             d.editor().Map()[static_cast<size_t>(d.editor().ChipToMap(cell))].ChipType == kTypeCore
                 ? kTypeCore
                 : -1);
    // Exactly one cell shows the frame.
    int framed = 0;
    for (int i = 0; i < kViewCells; ++i) {
        framed += d.form->Chip(i)->HasKeyboardFrame() ? 1 : 0;
    }
    QCOMPARE(framed, 1);
    QVERIFY(d.form->Chip(cell)->HasKeyboardFrame());
}

void TestKeyboardView::spaceAndEnterClickAsTheMouseDoes_data() {
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Qt::Key>("key");
    // Chips on markers and on an empty cell, a selection, a link, a copy and
    // its paste, a delete, and clicks that do nothing but take the snapshot.
    const Steps session = {{kTypeWheel, 61}, {kTypeJet, 62},   {kTypeChip, 59},   {kTypeFrame, 48},
                           {kTypeChip, 60},  {kTypeTrim, 71},  {kToolLink, 48},   {kToolLink, 72},
                           {kToolCopy, 61},  {kToolPaste, 38}, {kToolDelete, 59}, {kToolDelete, 60},
                           {kTypeRudderf, 3}};
    QTest::newRow("space") << session << Qt::Key_Space;
    QTest::newRow("enter") << session << Qt::Key_Return;
    QTest::newRow("keypad enter") << Steps{{kTypeTrimf, 49}, {kToolCut, 49}} << Qt::Key_Enter;
}

void TestKeyboardView::spaceAndEnterClickAsTheMouseDoes() {
    QFETCH(Steps, steps);
    QFETCH(Qt::Key, key);
    KeyDriver mouse;
    KeyDriver keys;
    keys.TabIn();
    for (const Step& step : steps) {
        mouse.Palette(step.tool);
        mouse.Cell(step.cell);
        keys.Keys(Qt::Key(ViewGrid::KeyForTool(step.tool).at(0).unicode()));
        keys.MoveTo(step.cell);
        keys.Keys(key);
        QCOMPARE(keys.view->KeyboardCell(), step.cell);
        QCOMPARE(keys.Bytes(), mouse.Bytes());
        QVERIFY(keys.editor().UndoMap() == mouse.editor().UndoMap());
        QCOMPARE(keys.editor().CurChip(), mouse.editor().CurChip());
        QCOMPARE(keys.editor().SelTool(), mouse.editor().SelTool());
        QCOMPARE(keys.editor().LinkFrom(), mouse.editor().LinkFrom());
        QCOMPARE(keys.form->windowTitle(), mouse.form->windowTitle());
    }
}

void TestKeyboardView::homeFindsTheCurrentChip() {
    KeyDriver d;
    d.TabIn();
    // A chip east of the core; the view then scrolled far east and south.
    d.Keys(Qt::Key_Right);
    d.Keys(Qt::Key_Space);
    QCOMPARE(d.editor().CurChip(), 481);
    d.Keys(Qt::Key_Right, 20);
    d.Keys(Qt::Key_Down, 20);
    QCOMPARE(d.H->value(), 21);
    QCOMPARE(d.V->value(), 21);
    QVERIFY(!d.editor().IsVisible(481));
    // Home scrolls the least that shows the chip: its column 16 at the view's
    // left edge (H 17 shows columns 16 to 26), its row 15 at the top.
    d.Keys(Qt::Key_Home);
    QCOMPARE(d.H->value(), 17);
    QCOMPARE(d.V->value(), 16);
    QCOMPARE(d.view->KeyboardCell(), d.editor().MapToChip(481));
    QCOMPARE(d.view->KeyboardCell(), 0);
    // In view, Home moves the cell without scrolling.
    d.Keys(Qt::Key_Down, 3);
    d.Keys(Qt::Key_Home);
    QCOMPARE(d.view->KeyboardCell(), 0);
    QCOMPARE(d.H->value(), 17);
    QCOMPARE(d.V->value(), 16);
}

void TestKeyboardView::keysChooseTools_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("chooses");
    const Qt::KeyboardModifiers none;
    // The chip tools in the palette's columns, then the editing tools.
    QTest::newRow("1") << Qt::Key_1 << none << int(kTypeChip) << true;
    QTest::newRow("2") << Qt::Key_2 << none << int(kTypeTrim) << true;
    QTest::newRow("3") << Qt::Key_3 << none << int(kTypeRudder) << true;
    QTest::newRow("4") << Qt::Key_4 << none << int(kTypeFrame) << true;
    QTest::newRow("5") << Qt::Key_5 << none << int(kTypeTrimf) << true;
    QTest::newRow("6") << Qt::Key_6 << none << int(kTypeRudderf) << true;
    QTest::newRow("7") << Qt::Key_7 << none << int(kTypeWheel) << true;
    QTest::newRow("8") << Qt::Key_8 << none << int(kTypeJet) << true;
    QTest::newRow("keypad 8") << Qt::Key_8 << Qt::KeyboardModifiers(Qt::KeypadModifier)
                              << int(kTypeJet) << true;
    QTest::newRow("C") << Qt::Key_C << none << int(kToolCopy) << true;
    QTest::newRow("X") << Qt::Key_X << none << int(kToolCut) << true;
    QTest::newRow("V") << Qt::Key_V << none << int(kToolPaste) << true;
    QTest::newRow("D") << Qt::Key_D << none << int(kToolDelete) << true;
    QTest::newRow("L") << Qt::Key_L << none << int(kToolLink) << true;
    QTest::newRow("shift+L") << Qt::Key_L << Qt::KeyboardModifiers(Qt::ShiftModifier)
                             << int(kToolLink) << true;
    // Keys the view does not take leave the tool as it was.
    QTest::newRow("9") << Qt::Key_9 << none << int(kToolLink) << false;
    QTest::newRow("ctrl+C") << Qt::Key_C << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(kToolLink) << false;
    QTest::newRow("alt+1") << Qt::Key_1 << Qt::KeyboardModifiers(Qt::AltModifier) << int(kToolLink)
                           << false;
}

void TestKeyboardView::keysChooseTools() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, tool);
    QFETCH(bool, chooses);
    KeyDriver d;
    d.TabIn();
    // The Link tool with a chip picked: a tool key forgets it, as the palette does.
    d.Keys(Qt::Key_Right);
    d.Keys(Qt::Key_Space);
    d.Keys(Qt::Key_L);
    d.Keys(Qt::Key_Space);
    QCOMPARE(d.editor().LinkFrom(), 481);
    d.Keys(key, 1, modifiers);
    QCOMPARE(int(d.editor().SelTool()), tool);
    // Choosing any tool, Link again included, forgets the picked chip.
    QCOMPARE(d.editor().LinkFrom(), chooses ? -1 : 481);
    // The selected-tool display follows.
    const auto* label6 = d.Find<QLabel>(QStringLiteral("Label6"));
    QCOMPARE(label6->text(), texts::ToolCaption(tool));
    QCOMPARE(QApplication::focusWidget(), d.view);
}

// The same mouse clicks give the same pixels whether or not the keys were used
// before: a click takes the keyboard cell's frame away, and a click never moves
// the focus into the view.
void TestKeyboardView::mouseAloneDrawsNothingNew() {
    KeyDriver mouse;
    KeyDriver keys;
    const QImage before = mouse.ViewShot();
    QCOMPARE(keys.ViewShot(), before);
    keys.TabIn();
    keys.Keys(Qt::Key_Right, 2);
    keys.Keys(Qt::Key_Down);
    // The frame is drawn on the screen, and only on the keyboard cell.
    const QImage framed = keys.ViewShot();
    QVERIFY(framed != before);
    QCOMPARE(framed.copy(0, 0, 352, 32 * 6), before.copy(0, 0, 352, 32 * 6));
    // A click on the view takes the frame away and leaves the focus where it is.
    mouse.Cell(61);
    keys.Cell(61);
    QCOMPARE(QApplication::focusWidget(), keys.view);
    QVERIFY(!keys.view->KeyboardCellShown());
    QCOMPARE(keys.ViewShot(), mouse.ViewShot());
    const Steps clicks = {{kTypeChip, 72}, {kTypeFrame, 60}, {kToolLink, 61}, {kTypeJet, 50}};
    for (const Step& step : clicks) {
        mouse.Palette(step.tool);
        mouse.Cell(step.cell);
        keys.Palette(step.tool);
        keys.Cell(step.cell);
        QCOMPARE(keys.ViewShot(), mouse.ViewShot());
        QCOMPARE(keys.Bytes(), mouse.Bytes());
        QVERIFY(!keys.view->KeyboardCellShown());
    }
    // The cells never take the focus into the view.
    QVERIFY(!mouse.view->hasFocus());
}

void TestKeyboardView::keyboardFrameShowsOnEveryBackground_data() {
    QTest::addColumn<int>("cell");
    // After a Jet east of the core and a Wheel south of it, with the core's
    // east chip current: the core with the parent mark, the current chip
    // without its border, a marker, an empty cell, another chip.
    QTest::newRow("parent mark on the core") << 60;
    QTest::newRow("current chip") << 61;
    QTest::newRow("marker") << 62;
    QTest::newRow("empty") << 0;
    QTest::newRow("wheel") << 71;
}

// The frame changes many pixels of the cell whatever it shows, and it paints
// none of the parent mark's cyan.
void TestKeyboardView::keyboardFrameShowsOnEveryBackground() {
    QFETCH(int, cell);
    KeyDriver d;
    d.Palette(kTypeWheel);
    d.Cell(71);
    d.Cell(60);
    d.Palette(kTypeJet);
    d.Cell(61);
    const QRect area((cell % kViewSide) * 32, (cell / kViewSide) * 32, 32, 32);
    const QImage plain = d.ViewShot().copy(area);
    d.TabIn();
    d.MoveTo(cell);
    QVERIFY(d.view->KeyboardCellShown());
    const QImage framed = d.ViewShot().copy(area);
    int changed = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QColor colour = framed.pixelColor(x, y);
            if (colour != plain.pixelColor(x, y)) {
                ++changed;
                QVERIFY(colour == Qt::black || colour == Qt::white);
            }
        }
    }
    QVERIFY2(changed >= 40, qPrintable(QString::number(changed)));
}

// A Wheel east of the core with a Jet below it, a Frame north of the core,
// the Wheel chosen again and its maximum angle and first key step set:
// once with the keys alone, from start to Ctrl+S, and once with the mouse.
void TestKeyboardView::keyboardAloneBuildsTheModelTheMouseBuilds() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string byKeys = (dir.path() + "/keys.qve").toStdString();
    const std::string byMouse = (dir.path() + "/mouse.qve").toStdString();

    KeyDriver mouse;
    mouse.Palette(kTypeWheel);
    mouse.Cell(61);
    mouse.Palette(kTypeJet);
    mouse.Cell(72);
    mouse.Palette(kTypeFrame);
    mouse.Cell(60);
    mouse.Cell(49);
    mouse.Cell(61);
    mouse.Type(QStringLiteral("info_1"), QStringLiteral("45"));
    mouse.Press(QStringLiteral("Command2"));
    mouse.Type(QStringLiteral("KeyAngle_0"), QStringLiteral("-15"));
    mouse.Press(QStringLiteral("Command3"));
    mouse.dialogs->fileAnswers.push_back(byMouse);
    mouse.Menu(QStringLiteral("orgsave"));

    KeyDriver keys;
    auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 60 && QApplication::focusWidget()->objectName() != name; ++i) {
            keys.Keys(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    };
    // The window opens with the focus on the palette; the view is just before it.
    keys.Keys(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), keys.view);
    keys.Keys(Qt::Key_7);
    keys.Keys(Qt::Key_Right);
    keys.Keys(Qt::Key_Space);
    keys.Keys(Qt::Key_8);
    keys.Keys(Qt::Key_Down);
    keys.Keys(Qt::Key_Return);
    keys.Keys(Qt::Key_4);
    keys.Keys(Qt::Key_Up);
    keys.Keys(Qt::Key_Left);
    keys.Keys(Qt::Key_Space);
    keys.Keys(Qt::Key_Up);
    keys.Keys(Qt::Key_Space);
    keys.Keys(Qt::Key_Down);
    keys.Keys(Qt::Key_Right);
    keys.Keys(Qt::Key_Space);
    tabTo(QStringLiteral("info_1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("45"));
    keys.Keys(Qt::Key_Return);
    tabTo(QStringLiteral("KeyAngle_0"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-15"));
    keys.Keys(Qt::Key_Enter);
    keys.dialogs->fileAnswers.push_back(byKeys);
    keys.Keys(Qt::Key_S, 1, Qt::ControlModifier);

    auto read = [](const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = read(byMouse);
    QVERIFY(!saved.isEmpty());
    QCOMPARE(read(byKeys), saved);
    QCOMPARE(keys.editor().Map()[481].MaxAngle, 45.0);
    QCOMPARE(keys.editor().Map()[481].GetKeyAngle(0), int16_t(-15));
    QCOMPARE(keys.editor().Map()[449].ChipType, kTypeFrame);
    QCOMPARE(keys.editor().Map()[512].ChipType, kTypeJet);
}

QTEST_MAIN(TestKeyboardView)
#include "test_keyboard_view.moc"
