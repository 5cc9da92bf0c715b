// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a person meets it: its size and controls, the menus, the
// tool palette with the selected-tool display, and the drawing and scrolling of
// the map view.
#include "FormDriver.h"
#include "ui/PalettePictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kCyan(0, 255, 255);

QImage Shot(QWidget* w) {
    return w->grab().toImage();
}
QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

bool HasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT
  private slots:
    void windowIsFixedWithClientAreaUnderMenuBar();
    void controlsStandWhereTheWindowPutsThem_data();
    void controlsStandWhereTheWindowPutsThem();
    void menusHaveTheirItemsAndKeys();
    void paletteButtonsShowFaceAndTooltip_data();
    void paletteButtonsShowFaceAndTooltip();
    void selectedToolDisplayShowsPictureOrCaption();
    void anyPaletteButtonForgetsThePickedChip();
    void startViewShowsCoreAndMarkers();
    void addedChipIsCurrentAndItsParentMarked();
    void parentMarkLeavesWithTheCurrentChip();
    void scrollingMovesTheWindowOverTheMap_data();
    void scrollingMovesTheWindowOverTheMap();
    void scrollArrowStepsOnceAndRedraws();
    void redrawRequestsCoalesce();
    void repaintsLeaveWhatAFullPaintShows();
    void overlappingCellsGiveTheClickToTheLaterCell();
    void undoMenuSwapsBackTheLastClick();
};

void TestForm1::windowIsFixedWithClientAreaUnderMenuBar() {
    FormDriver d;
    d.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.form.get()));
    QCOMPARE(d.form->windowTitle(), QStringLiteral("やっつけQuorvel Editor 0.17"));
    QWidget* client = d.form->centralWidget();
    const int menuHeight = d.form->menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(client->geometry(), QRect(0, menuHeight, 681, 612));
    QCOMPARE(d.form->size(), QSize(681, 612 + menuHeight));
    QCOMPARE(d.form->minimumSize(), d.form->maximumSize());
    const Qt::WindowFlags flags = d.form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(d.form->font().pointSizeF(), 9.1);
    QCOMPARE(d.form->font().families().value(0), QStringLiteral("MS UI Gothic"));
    auto* down = d.Find<QLabel>(QStringLiteral("KeyCaption_1"));
    QCOMPARE(down->text(), QStringLiteral("↓"));
    QCOMPARE(down->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
}

void TestForm1::controlsStandWhereTheWindowPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("first cell") << "Chip_0" << QRect(8, 8, 35, 35);
    QTest::newRow("cell r1 c2") << "Chip_13" << QRect(72, 40, 35, 35);
    QTest::newRow("last cell") << "Chip_120" << QRect(328, 328, 35, 35);
    QTest::newRow("V") << "V" << QRect(360, 8, 17, 353);
    QTest::newRow("H") << "H" << QRect(8, 360, 353, 17);
    QTest::newRow("Image1") << "Image1" << QRect(392, 16, 32, 32);
    QTest::newRow("Label6") << "Label6" << QRect(392, 16, 33, 33);
    QTest::newRow("Image2") << "Image2" << QRect(392, 56, 33, 33);
    QTest::newRow("Chip button") << "Command1_0" << QRect(440, 8, 41, 41);
    QTest::newRow("Rudderf button") << "Command1_7" << QRect(480, 88, 41, 41);
    QTest::newRow("Jet button") << "Command1_5" << QRect(520, 48, 41, 41);
    QTest::newRow("Paste button") << "Command1_14" << QRect(576, 88, 41, 41);
    QTest::newRow("Link button") << "Command1_11" << QRect(616, 48, 41, 41);
    QTest::newRow("Frame2") << "Frame2" << QRect(392, 136, 281, 241);
    QTest::newRow("Frame1") << "Frame1" << QRect(8, 384, 665, 225);
    // Inside the frames, from the frame's corner.
    QTest::newRow("info 0") << "info_0" << QRect(64, 40, 65, 17);
    QTest::newRow("info 7") << "info_7" << QRect(208, 40, 65, 17);
    QTest::newRow("info 4") << "info_4" << QRect(208, 136, 65, 17);
    QTest::newRow("info 5") << "info_5" << QRect(64, 184, 65, 17);
    QTest::newRow("colour button") << "Command4" << QRect(8, 208, 57, 27);
    QTest::newRow("default colour") << "Command5" << QRect(64, 208, 57, 27);
    QTest::newRow("swatch") << "Color" << QRect(128, 200, 32, 32);
    QTest::newRow("info store") << "Command2" << QRect(200, 208, 81, 27);
    QTest::newRow("key 0 angle") << "KeyAngle_0" << QRect(48, 32, 57, 17);
    QTest::newRow("key 4 power") << "KeyPower_4" << QRect(184, 192, 65, 17);
    QTest::newRow("key 5 angle") << "KeyAngle_5" << QRect(344, 32, 57, 17);
    QTest::newRow("key 9 power") << "KeyPower_9" << QRect(480, 192, 65, 17);
    QTest::newRow("key caption 7") << "KeyCaption_7" << QRect(304, 96, 49, 17);
    QTest::newRow("key store") << "Command3" << QRect(576, 192, 81, 25);
}

void TestForm1::controlsStandWhereTheWindowPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    FormDriver d;
    QWidget* w = d.Find<QWidget>(name);
    QCOMPARE(w->geometry(), geometry);
}

void TestForm1::menusHaveTheirItemsAndKeys() {
    FormDriver d;
    const QList<QAction*> menus = d.form->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("ファイル"));
    QCOMPARE(menus[1]->text(), QStringLiteral("編集"));
    const QStringList file = {QStringLiteral("新規"),
                              QStringLiteral("開く"),
                              QStringLiteral("上書き保存"),
                              QStringLiteral("保存"),
                              QString(),
                              QStringLiteral("Quorvel形式で保存"),
                              QString(),
                              QStringLiteral("終了")};
    const QStringList fileKeys = {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S",
                                  "",       "Ctrl+E", "",       "Ctrl+Q"};
    const QList<QAction*> fileItems = menus[0]->menu()->actions();
    QCOMPARE(fileItems.size(), file.size());
    for (int i = 0; i < file.size(); ++i) {
        QCOMPARE(fileItems[i]->isSeparator(), file[i].isEmpty());
        QCOMPARE(fileItems[i]->text(), file[i]);
        QCOMPARE(fileItems[i]->shortcut().toString(), fileKeys[i]);
    }
    const QList<QAction*> editItems = menus[1]->menu()->actions();
    QCOMPARE(editItems.size(), 4);
    QCOMPARE(editItems[0]->text(), QStringLiteral("元に戻す"));
    QCOMPARE(editItems[0]->shortcut().toString(), QStringLiteral("Ctrl+Z"));
    QCOMPARE(editItems[1]->text(), QStringLiteral("モデルの確認"));
    QCOMPARE(editItems[1]->shortcut().toString(), QStringLiteral("F7"));
    QCOMPARE(editItems[2]->text(), QStringLiteral("全体図"));
    QCOMPARE(editItems[2]->shortcut().toString(), QStringLiteral("F8"));
    QCOMPARE(editItems[3]->text(), QStringLiteral("履歴"));
    for (QAction* action : fileItems + editItems + menus) {
        QVERIFY(!action->text().contains(QLatin1Char('&')));
        QVERIFY(action->isEnabled());
    }
}

void TestForm1::paletteButtonsShowFaceAndTooltip_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // The key that chooses the tool in the view, which the tooltip adds after its name.
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << 0 << ""
                       << "チップ"
                       << "1";
    QTest::newRow("1") << 1 << ""
                       << "トリム"
                       << "2";
    QTest::newRow("2") << 2 << ""
                       << "ラダー"
                       << "3";
    QTest::newRow("3") << 3 << ""
                       << "チップ(フレーム)"
                       << "4";
    QTest::newRow("4") << 4 << ""
                       << "ホイール"
                       << "7";
    QTest::newRow("5") << 5 << ""
                       << "ジェット"
                       << "8";
    QTest::newRow("6") << 6 << ""
                       << "トリム(フレーム)"
                       << "5";
    QTest::newRow("7") << 7 << ""
                       << "ラダー(フレーム)"
                       << "6";
    QTest::newRow("9 core") << 9 << ""
                            << "チップ(フレーム)"
                            << "";
    QTest::newRow("10") << 10 << "削除"
                        << "削除"
                        << "D";
    QTest::newRow("11") << 11 << "リンク"
                        << "リンク"
                        << "L";
    QTest::newRow("12") << 12 << "コピー"
                        << "コピー"
                        << "C";
    QTest::newRow("13") << 13 << "切り取り"
                        << "切り取り"
                        << "X";
    QTest::newRow("14") << 14 << "貼り付け"
                        << "貼り付け"
                        << "V";
}

void TestForm1::paletteButtonsShowFaceAndTooltip() {
    QFETCH(int, tool);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(QString, key);
    FormDriver d;
    d.form->show();
    auto* button = d.Find<QPushButton>(QStringLiteral("Command1_%1").arg(tool));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip().section(QLatin1Char(' '), 0, 0), tooltip);
    QCOMPARE(button->toolTip(), key.isEmpty() ? tooltip : tooltip + " (" + key + ")");
    QCOMPARE(button->icon().isNull(), !caption.isEmpty());
    // The core's button keeps the core's picture but no one can see or reach it.
    QCOMPARE(button->isVisible(), tool != kTypeCore);
    QVERIFY(!d.form->findChild<QPushButton*>(QStringLiteral("Command1_8")));
}

void TestForm1::selectedToolDisplayShowsPictureOrCaption() {
    FormDriver d;
    auto* image = d.Find<QLabel>(QStringLiteral("Image1"));
    auto* label = d.Find<QLabel>(QStringLiteral("Label6"));
    const QImage chipPicture = PalettePixmap(0).toImage();
    QCOMPARE(image->pixmap().toImage(), chipPicture);
    QCOMPARE(label->text(), QString());

    d.Palette(kToolCut);
    QCOMPARE(d.editor().SelTool(), kToolCut);
    QVERIFY(image->pixmap().isNull());
    QCOMPARE(label->text(), QStringLiteral("切り取り"));
    // Around its text the caption's box shows the window's own colour.
    const QImage shot = Shot(d.form.get());
    QCOMPARE(shot.pixelColor(label->mapTo(d.form.get(), QPoint(32, 32))),
             shot.pixelColor(label->mapTo(d.form.get(), QPoint(35, 32))));

    d.Palette(kTypeWheel);
    QCOMPARE(d.editor().SelTool(), kTypeWheel);
    QCOMPARE(image->pixmap().toImage(), PalettePixmap(kTypeWheel).toImage());
    QCOMPARE(label->text(), QString());
}

void TestForm1::anyPaletteButtonForgetsThePickedChip() {
    FormDriver d;
    d.Cell(61); // a Chip on the core's east marker
    d.Palette(kToolLink);
    d.Cell(61); // the new chip, outside the centre cell: picked
    QCOMPARE(d.editor().LinkFrom(), int16_t{481});
    d.Palette(kToolLink);
    QCOMPARE(d.editor().LinkFrom(), int16_t{-1});
    QCOMPARE(d.editor().SelTool(), kToolLink);
}

void TestForm1::startViewShowsCoreAndMarkers() {
    FormDriver d;
    d.form->show();
    const QImage core = Shot(d.form->Chip(60));
    // The current chip has no border: the core's picture begins at the cell's edge.
    QCOMPARE(Pixel(core, 0, 0), PalettePixmap(kTypeCore).toImage().pixelColor(0, 0));
    QVERIFY(!d.form->Chip(60)->Border());
    for (int marker : {61, 59, 71, 49}) {
        const QImage cell = Shot(d.form->Chip(marker));
        QCOMPARE(Pixel(cell, 15, 15), kRed);
        QCOMPARE(Pixel(cell, 2, 2), kRed);
        QVERIFY(Pixel(cell, 0, 0) != kRed); // inside its sunken border
    }
    const QImage empty = Shot(d.form->Chip(0));
    const QColor white = d.form->palette().color(QPalette::HighlightedText);
    QCOMPARE(Pixel(empty, 15, 15), white);
    QVERIFY(Pixel(empty, 0, 0) != white);
    for (int i = 0; i < kViewCells; ++i) {
        QVERIFY2(!HasColour(Shot(d.form->Chip(i)), kCyan), qPrintable(QString::number(i)));
    }
}

void TestForm1::addedChipIsCurrentAndItsParentMarked() {
    FormDriver d;
    d.form->show();
    d.Palette(kTypeFrame);
    d.Cell(61);
    QCOMPARE(d.editor().CurChip(), int16_t{481});
    QCOMPARE(d.Chip(481).ChipType, kTypeFrame);
    const QImage frame = Shot(d.form->Chip(61));
    QCOMPARE(Pixel(frame, 0, 0), QColor(187, 187, 187)); // no border: the bevel at the edge
    // The core keeps its picture inside a cyan outline of (0,0)-(29,29), drawn from
    // the corner inside its border.
    const QImage core = Shot(d.form->Chip(60));
    QCOMPARE(Pixel(core, 2, 2), kCyan);
    QCOMPARE(Pixel(core, 2 + 15, 2), kCyan);
    QCOMPARE(Pixel(core, 2 + 29, 2 + 15), kCyan);
    QCOMPARE(Pixel(core, 2 + 15, 2 + 29), kCyan);
    QCOMPARE(Pixel(core, 2 + 1, 2 + 20), kCyan);
    QVERIFY(Pixel(core, 1, 1) != kCyan); // the border is not painted over
    QCOMPARE(Pixel(core, 2 + 16, 2 + 20), PalettePixmap(kTypeCore).toImage().pixelColor(16, 20));
    // The markers moved to the new chip; the core's west marker is gone.
    QCOMPARE(Pixel(Shot(d.form->Chip(62)), 15, 15), kRed);
    QVERIFY(Pixel(Shot(d.form->Chip(59)), 15, 15) != kRed);
}

void TestForm1::parentMarkLeavesWithTheCurrentChip() {
    FormDriver d;
    d.form->show();
    d.Cell(61); // Chip at 481, parent the core
    d.Cell(62); // Chip at 482, parent 481
    QVERIFY(HasColour(Shot(d.form->Chip(61)), kCyan));
    QVERIFY(!HasColour(Shot(d.form->Chip(60)), kCyan));
    d.Cell(60); // select the core: no parent, no mark anywhere
    for (int i = 0; i < kViewCells; ++i) {
        QVERIFY(!d.form->Chip(i)->HasParentMark());
    }
    QVERIFY(!HasColour(Shot(d.form->Chip(61)), kCyan));
}

void TestForm1::scrollingMovesTheWindowOverTheMap_data() {
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("coreCell");    // -1: the core is out of view
    QTest::addColumn<int>("currentCell"); // the Chip east of it; -1: out of view
    QTest::newRow("start") << 11 << 11 << 60 << 61;
    QTest::newRow("left edge, both out") << 1 << 11 << -1 << -1;
    QTest::newRow("core in the right column, current out") << 6 << 11 << 65 << -1;
    QTest::newRow("current in the left column, core out") << 17 << 11 << -1 << 55;
    QTest::newRow("both in the bottom row") << 11 << 6 << 115 << 116;
    QTest::newRow("far corner, both out") << 21 << 21 << -1 << -1;
}

void TestForm1::scrollingMovesTheWindowOverTheMap() {
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(int, coreCell);
    QFETCH(int, currentCell);
    FormDriver d;
    d.Cell(61); // a Chip east of the core, current: the core carries the parent mark
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(h);
    d.Find<QScrollBar>(QStringLiteral("V"))->setValue(v);
    QCOMPARE(d.editor().H(), int16_t(h));
    QCOMPARE(d.editor().V(), int16_t(v));
    for (int i = 0; i < kViewCells; ++i) {
        ViewCell* cell = d.form->Chip(i);
        const int m = d.editor().ChipToMap(static_cast<int16_t>(i));
        QCOMPARE(cell->Picture(), HasPalettePicture(d.Chip(m).ChipType) ? d.Chip(m).ChipType : -1);
        QCOMPARE(cell->HasParentMark(), i == coreCell);
        QCOMPARE(cell->Border(), i != currentCell);
    }
    if (coreCell >= 0) {
        QCOMPARE(d.form->Chip(coreCell)->Picture(), int(kTypeCore));
    }
}

void TestForm1::scrollArrowStepsOnceAndRedraws() {
    FormDriver d;
    d.form->show();
    auto* h = d.Find<QScrollBar>(QStringLiteral("H"));
    QVERIFY(!h->hasTracking());
    QCOMPARE(h->minimum(), 1);
    QCOMPARE(h->maximum(), 21);
    // A click on the right arrow moves one column: the core shows one cell left.
    QTest::mouseClick(h, Qt::LeftButton, {}, QPoint(h->width() - 4, h->height() / 2));
    QCOMPARE(h->value(), 12);
    QCOMPARE(d.form->Chip(59)->Picture(), int(kTypeCore));
    QVERIFY(!d.form->Chip(59)->Border());
    // A click in the trough moves one step as well.
    auto* v = d.Find<QScrollBar>(QStringLiteral("V"));
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, v->height() - 40));
    QCOMPARE(v->value(), 12);
    QCOMPARE(d.form->Chip(48)->Picture(), int(kTypeCore));
}

// A click can ask for many redraws (a delete asks once per deleted chip); the
// view is drawn once for all of them.
void TestForm1::redrawRequestsCoalesce() {
    FormDriver d;
    QCoreApplication::processEvents(); // the start-up's drawing is done
    QSignalSpy redraws(d.form.get(), &Form1::viewRedrawn);
    for (int i = 0; i < kMapCells; ++i) {
        d.form->ViewMap();
    }
    QCOMPARE(redraws.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(redraws.count(), 1);

    // A cell read before the event loop runs is drawn first, and only once.
    d.Cell(61);
    d.Cell(62);
    d.Palette(kToolDelete);
    QCoreApplication::processEvents();
    redraws.clear();
    d.Cell(61); // deletes two chips
    QCOMPARE(d.form->Chip(62)->Background(), d.form->Chip(0)->Background());
    QCOMPARE(redraws.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(redraws.count(), 1);

    // A cell click has redrawn the view and refilled the panel when it returns.
    d.Palette(0);
    d.Cell(61);
    d.Type(QStringLiteral("info_0"), QStringLiteral("12"));
    d.Press(QStringLiteral("Command2"));
    QCoreApplication::processEvents();
    redraws.clear();
    d.Cell(60); // the core: selected
    QCOMPARE(redraws.count(), 1);
    QVERIFY(!d.form->Chip(60)->Border());
    QVERIFY(d.form->Chip(61)->Border());
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("0"));
    d.Cell(61);
    QCOMPARE(redraws.count(), 2);
    QVERIFY(d.form->Chip(60)->HasParentMark());
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("12"));
}

// The window repaints only what changed (a cell's uncovered square, a label
// whose contents changed); after every step of a session the pixels on screen
// must be those that painting the whole window afresh gives.
void TestForm1::repaintsLeaveWhatAFullPaintShows() {
    FormDriver d;
    d.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.form.get()));
    QScreen* screen = d.form->screen();
    auto check = [&](const char* step) {
        // The redraw is queued, and the repaint it asks for is queued behind it.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
        const QImage onScreen =
            screen->grabWindow(d.form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = Shot(d.form.get()).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(onScreen == fresh, step);
    };
    check("start");
    d.Cell(61);
    check("a chip east of the core");
    d.Cell(72);
    check("a chip below it");
    d.Cell(61);
    check("the first chip selected again");
    d.Palette(kToolDelete);
    check("delete tool");
    d.Cell(61);
    check("both chips deleted");
    d.Palette(3);
    d.Cell(59);
    check("another kind west of the core");
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(12);
    check("scrolled one column");
    d.Menu(QStringLiteral("undo"));
    check("undo");
}

void TestForm1::overlappingCellsGiveTheClickToTheLaterCell() {
    FormDriver d;
    QWidget* client = d.form->centralWidget();
    // Cell 0 spans 8..42 and cell 1 40..74: the 3 shared columns belong to cell 1,
    // and the shared rows of cells 0 and 11 to cell 11.
    QCOMPARE(client->childAt(39, 20)->objectName(), QStringLiteral("Chip_0"));
    QCOMPARE(client->childAt(41, 20)->objectName(), QStringLiteral("Chip_1"));
    QCOMPARE(client->childAt(20, 41)->objectName(), QStringLiteral("Chip_11"));
    // A click there reaches that cell: the east marker of the core lies in cell 61.
    const QPoint overlap(8 + 32 * 6 + 1, 8 + 32 * 5 + 17);
    auto* cell = qobject_cast<ViewCell*>(client->childAt(overlap));
    QVERIFY(cell);
    QCOMPARE(cell->Index(), 61);
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->mapFrom(client, overlap));
    QCOMPARE(d.editor().CurChip(), int16_t{481});
}

void TestForm1::undoMenuSwapsBackTheLastClick() {
    FormDriver d;
    d.Cell(61);
    QCOMPARE(d.editor().CurChip(), int16_t{481});
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.editor().CurChip(), kCoreCell);
    QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast);
    QCOMPARE(d.form->Chip(61)->Background(), kRed);
    QVERIFY(!d.form->Chip(60)->Border());
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.editor().CurChip(), int16_t{481});
    QCOMPARE(d.form->Chip(61)->Picture(), int(kTypeChip));
    QVERIFY(d.form->Chip(60)->HasParentMark());
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
