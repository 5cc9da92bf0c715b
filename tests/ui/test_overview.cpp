// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > "全体図": the whole map drawn from the open model (chips, colours,
// links, chips on nothing, chips away from where the game puts them, the
// current chip, the view's frame), following every change; clicks and drags
// that move the view; the findings list that follows the model and shows a
// finding's chip; and the picture files.
#include "FormDriver.h"
#include "TestMaps.h"
#include "io/ProjectFile.h"
#include "ui/Overview.h"
#include "ui/OverviewScene.h"
#include "ui/Texts.h"

#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QXmlStreamReader>
#include <QtTest>

#include <fstream>
#include <set>

using namespace qve;
using namespace qvetest;

namespace {

// Cells of 32 pixels: the map starts 16 pixels in.
constexpr int kSide = 32 * (kMapSide + 1);

QImage Render(const OverviewScene& scene) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawOverview(painter, scene, QRectF(0, 0, kSide, kSide), false);
    return image;
}

QRect CellRect(int m) {
    return OverviewGeometry(QRectF(0, 0, kSide, kSide)).CellRect(m).toAlignedRect();
}

// A pixel on the cell's left edge, halfway down, where the frames are drawn.
QColor EdgeOf(const QImage& image, int m) {
    const QRect r = CellRect(m);
    return image.pixelColor(r.left() + 1, r.center().y());
}

int PixelsLike(const QImage& image, const QRect& area, const std::function<bool(QColor)>& like) {
    int count = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            count += like(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool Orange(QColor c) {
    return c.red() > 200 && c.green() > 70 && c.green() < 150 && c.blue() < 60;
}

std::unique_ptr<ChipMap> WorkedExample() {
    ReadResult read = ReadProjectFile(QVE_TEST_DATA "/example.qve", kFileVersion);
    auto* map = std::get_if<std::unique_ptr<ChipMap>>(&read);
    if (!map) {
        qFatal("example.qve does not read");
    }
    return std::move(*map);
}

struct OverviewDriver : FormDriver {
    Overview* overview = nullptr;
    OverviewDriver() {
        form->show();
        Menu(QStringLiteral("overview"));
        overview = form->overview();
        if (!overview || !overview->isVisible()) {
            qFatal("Edit > 全体図 opened no window");
        }
    }
    void Load(ChipMap& map) const { editor().ReplaceMap(map); }
    // The overview as it stands once the window's pending redraw is done.
    const OverviewScene& Scene() const {
        form->FlushViewMap();
        return overview->Map()->Scene();
    }
    QPoint CentreOf(int m) const {
        return OverviewGeometry(overview->Map()->rect()).CellRect(m).center().toPoint();
    }
    QStringList FindingLines() const {
        QStringList lines;
        for (int i = 0; i < overview->FindingsList()->count(); ++i) {
            lines << overview->FindingsList()->item(i)->text();
        }
        return lines;
    }
};

} // namespace

class TestOverview : public QObject {
    Q_OBJECT
  private slots:
    void drawsTheModel_data();
    void drawsTheModel();
    void marksTheCurrentChipAndTheViewsFrame();
    void followsEveryChange();
    void repaintsOnlyWhatItMust();
    void clickAndDragMoveTheView_data();
    void clickAndDragMoveTheView();
    void findingsFollowTheModel();
    void choosingAFindingShowsItsChip();
    void picturesAreWritten();
    void aPictureThatCannotBeWrittenIsSaid();
    void hoverNamesTheCell();
    void menuItemFollowsTheCheck();
};

void TestOverview::drawsTheModel_data() {
    QTest::addColumn<MapEdit>("build");
    QTest::addColumn<QList<int>>("loose");
    QTest::addColumn<QList<int>>("away");
    QTest::addColumn<QList<int>>("coloured");
    QTest::addColumn<int>("chips");
    QTest::newRow("worked example") << MapEdit([](ChipMap& map) { CopyMap(*WorkedExample(), map); })
                                    << QList<int>{} << QList<int>{} << QList<int>{} << -1;
    QTest::newRow("colours") << MapEdit([](ChipMap& map) {
        ExampleMap(map);           // the Jet north of the core is red
        map[481].Color = 0xFF0000; // the Chip east of it blue
    }) << QList<int>{} << QList<int>{}
                             << QList<int>{449, 481} << 3;
    // Linked on its parent's east side, but standing two cells below it.
    QTest::newRow("linked away") << MapEdit([](ChipMap& map) {
        NewEditorMap(map);
        Hang(map, 480, 542, kDirEast, kTypeWheel);
    }) << QList<int>{} << QList<int>{542}
                                 << QList<int>{} << 2;
    QTest::newRow("unattached") << MapEdit([](ChipMap& map) {
        NewEditorMap(map);
        map[100].ChipType = kTypeJet;
        Hang(map, 100, 101, kDirEast, kTypeTrim); // hangs on a chip that hangs on nothing
    }) << QList<int>{100, 101} << QList<int>{}
                                << QList<int>{} << 3;
    // Grown over the neighbours, east of column 30 wrapping to the next row:
    // the game puts those chips right of their parents, off the map.
    QTest::newRow("full map") << MapEdit([](ChipMap& map) { FullMap(map); }) << QList<int>{}
                              << QList<int>{} << QList<int>{} << kMapCells;
}

void TestOverview::drawsTheModel() {
    QFETCH(MapEdit, build);
    QFETCH(QList<int>, loose);
    QFETCH(QList<int>, away);
    QFETCH(QList<int>, coloured);
    QFETCH(int, chips);
    OverviewDriver d;
    auto map = EmptyMap();
    build(*map);
    // The editor takes the records in exchange: the test reads its own copy.
    auto built = EmptyMap();
    CopyMap(*map, *built);
    int expectedChips = chips;
    if (expectedChips < 0) {
        expectedChips = 0;
        for (const ChipStat& chip : *built) {
            expectedChips += IsChipKindOrCore(chip.ChipType) ? 1 : 0;
        }
    }
    d.Load(*map);
    const OverviewScene& scene = d.Scene();
    const QImage image = Render(scene);

    int drawn = 0;
    for (int m = 0; m < kMapCells; ++m) {
        const OverviewScene::Cell& cell = scene.cells[static_cast<size_t>(m)];
        if (cell.type == kTypeEmpty) {
            // Nothing but the white ground and the grid in an empty cell
            // that no link crosses.
            continue;
        }
        ++drawn;
        QCOMPARE(cell.loose, loose.contains(m));
        // A chip on nothing is framed in red; the current chip in green.
        if (m != scene.current) {
            QCOMPARE(EdgeOf(image, m) == QColor(220, 0, 0), loose.contains(m));
        }
    }
    QCOMPARE(drawn, expectedChips);

    // Every chip the game reaches has its line to its parent's side.
    std::set<int> linked;
    std::set<int> awayCells;
    for (const OverviewScene::Link& link : scene.links) {
        linked.insert(link.cell);
        if (link.away) {
            awayCells.insert(link.cell);
        }
    }
    for (int m = 0; m < kMapCells; ++m) {
        const OverviewScene::Cell& cell = scene.cells[static_cast<size_t>(m)];
        if (cell.type != kTypeEmpty && m != kCoreCell && !cell.loose) {
            QVERIFY2(linked.count(m), qPrintable(QString::number(m)));
        }
    }
    if (QTest::currentDataTag() == QLatin1String("full map")) {
        // Grown over the map's neighbours, where east of column 30 is column
        // 0 one row down: the game puts such a chip east of its parent, off the map.
        QVERIFY(!awayCells.empty());
        for (const int m : awayCells) {
            QCOMPARE(m % kMapSide, 0);
            QCOMPARE(scene.cells[static_cast<size_t>(m - 1)].type == kTypeEmpty, false);
        }
    } else {
        QCOMPARE(awayCells, std::set<int>(away.begin(), away.end()));
    }
    for (const int m : away) {
        // The dashed square where the game puts it: east of the core.
        QVERIFY(PixelsLike(image, CellRect(kCoreCell + 1).adjusted(-2, -2, 2, 2), Orange) > 20);
        // The line from the parent's side towards it.
        const QRect between = CellRect(kCoreCell).united(CellRect(m));
        QVERIFY(PixelsLike(image, between, [](QColor c) {
                    return c.blue() > 150 && c.red() < 80 && c.green() < 120;
                }) > 10);
    }
    // A colour lies over the kind's picture: the cell takes on its hue.
    for (const int m : coloured) {
        const ChipStat& chip = (*built)[static_cast<size_t>(m)];
        const QColor hue(static_cast<int>(chip.Color) & 0xFF,
                         (static_cast<int>(chip.Color) >> 8) & 0xFF,
                         (static_cast<int>(chip.Color) >> 16) & 0xFF);
        const QRect inner = CellRect(m).adjusted(6, 6, -6, -6);
        const int like = PixelsLike(image, inner, [&](QColor c) {
            const int strong = hue.red() > 0 ? c.red() : c.blue();
            const int weak = hue.red() > 0 ? c.blue() : c.red();
            return strong > weak + 60 && strong > c.green() + 60;
        });
        QVERIFY2(like > inner.width() * inner.height() / 2, qPrintable(QString::number(m)));
    }
}

void TestOverview::marksTheCurrentChipAndTheViewsFrame() {
    OverviewDriver d;
    d.AddChip();
    d.Cell(62); // cell 482 current, east of 481
    d.Palette(kToolLink);
    d.Cell(61); // 481 picked
    const OverviewScene& scene = d.Scene();
    QCOMPARE(scene.current, int16_t(482));
    QCOMPARE(scene.picked, int16_t(481));
    const QImage image = Render(scene);
    QCOMPARE(EdgeOf(image, 482), QColor(0, 160, 0));
    QCOMPARE(EdgeOf(image, 481), QColor(200, 0, 200));
    // The view's frame: columns and rows 10 to 20, in black.
    const QRect first = CellRect(10 * kMapSide + 10);
    const QRect last = CellRect(20 * kMapSide + 20);
    QCOMPARE(image.pixelColor(first.left() + 1, first.center().y()), QColor(Qt::black));
    QCOMPARE(image.pixelColor(last.right() - 1, last.center().y()), QColor(Qt::black));
    QCOMPARE(image.pixelColor(first.left() - 6, first.center().y()), QColor(Qt::white));
}

void TestOverview::followsEveryChange() {
    OverviewDriver d;
    d.AddChip();
    QCOMPARE(d.Scene().cells[481].type, kTypeChip);
    // A panel store.
    d.dialogs->colourAnswers.push_back(0x00FF00u);
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(d.Scene().cells[481].color, double(0x00FF00));
    // Undo takes the colour back.
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.Scene().cells[481].color, -1.0);
    // A scroll.
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(3);
    QCOMPARE(d.Scene().H, int16_t(3));
    // New.
    d.AddChip();
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    d.Menu(QStringLiteral("orgnew"));
    QCOMPARE(d.Scene().cells[481].type, kTypeEmpty);
    QCOMPARE(d.Scene().current, kCoreCell);
    // Open.
    d.dialogs->fileAnswers.push_back(std::string(QVE_TEST_DATA "/example.qve"));
    d.Menu(QStringLiteral("orgopen"));
    auto example = WorkedExample();
    for (int m = 0; m < kMapCells; ++m) {
        const int16_t type = (*example)[static_cast<size_t>(m)].ChipType;
        QCOMPARE(d.Scene().cells[static_cast<size_t>(m)].type,
                 IsChipKindOrCore(type) ? type : kTypeEmpty);
    }
    // Closed and opened again: it shows the model as it is now.
    d.overview->close();
    d.Menu(QStringLiteral("undo"));
    d.Menu(QStringLiteral("overview"));
    QVERIFY(d.overview->isVisible());
    const OverviewScene now = SceneOf(d.editor());
    QVERIFY(d.Scene().cells == now.cells);
}

// After each change the overview repaints only the area around what changed,
// and leaves out of that repaint what cannot reach it: what it shows must be
// what a full repaint shows, however the changes fall.
void TestOverview::repaintsOnlyWhatItMust() {
    OverviewDriver d;
    auto example = WorkedExample();
    d.Load(*example);
    OverviewMap* map = d.overview->Map();
    // Whether the screen holds what a full repaint draws there.
    auto asFullRepaint = [&] {
        // The window's pending redraw, and the repaints it asks for.
        (void)d.Scene();
        QApplication::processEvents();
        const QPoint at = map->mapTo(map->window(), QPoint());
        auto shot = [&] {
            return map->screen()
                ->grabWindow(map->window()->winId(), at.x(), at.y(), map->width(), map->height())
                .toImage();
        };
        const QImage shown = shot();
        map->repaint();
        return !shown.isNull() && shown == shot();
    };
    QVERIFY2(asFullRepaint(), "the example loaded");
    // Chips added on the far sides of the map, each with the links it brings.
    d.Palette(kTypeChip);
    for (const int cell : {0, 10, 110, 120, 59}) {
        d.Cell(cell);
        QVERIFY2(asFullRepaint(), qPrintable(QStringLiteral("a chip at view cell %1").arg(cell)));
    }
    // Selecting chips moves the marks and nothing else: the repaint covers
    // the two cells, crossed by their links.
    d.Cell(60);
    QVERIFY2(asFullRepaint(), "the core selected");
    d.Cell(59);
    QVERIFY2(asFullRepaint(), "its child selected");
    // Deleting a branch, undoing it, and a scroll.
    d.Palette(kToolDelete);
    d.Cell(61);
    QVERIFY2(asFullRepaint(), "a branch deleted");
    d.Menu(QStringLiteral("undo"));
    QVERIFY2(asFullRepaint(), "the delete undone");
    d.Find<QScrollBar>(QStringLiteral("V"))->setValue(15);
    QVERIFY2(asFullRepaint(), "a scroll");
}

void TestOverview::clickAndDragMoveTheView_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("V");
    // The cell comes to the view's middle as near as the bars reach.
    QTest::newRow("middle") << 15 * kMapSide + 20 << 16 << 11;
    QTest::newRow("top left corner") << 0 << 1 << 1;
    QTest::newRow("bottom right corner") << kMapCells - 1 << 21 << 21;
    QTest::newRow("near the top") << 3 * kMapSide + 9 << 5 << 1;
}

void TestOverview::clickAndDragMoveTheView() {
    QFETCH(int, cell);
    QFETCH(int, H);
    QFETCH(int, V);
    OverviewDriver d;
    QScrollBar* hBar = d.Find<QScrollBar>(QStringLiteral("H"));
    QScrollBar* vBar = d.Find<QScrollBar>(QStringLiteral("V"));
    OverviewMap* map = d.overview->Map();
    QTest::mouseClick(map, Qt::LeftButton, {}, d.CentreOf(cell));
    QCOMPARE(hBar->value(), H);
    QCOMPARE(vBar->value(), V);
    QCOMPARE(d.editor().H(), int16_t(H));
    // The view shows it at once: its redraw is the scroll bars'.
    QVERIFY(d.editor().IsVisible(static_cast<int16_t>(cell)));
    QCOMPARE(d.Scene().H, int16_t(H));

    // A drag from the map's middle to the cell, and on past the map's edge.
    hBar->setValue(11);
    vBar->setValue(11);
    QTest::mousePress(map, Qt::LeftButton, {}, d.CentreOf(kCoreCell));
    QMouseEvent move(QEvent::MouseMove, d.CentreOf(cell), map->mapToGlobal(d.CentreOf(cell)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QCOMPARE(hBar->value(), H);
    QCOMPARE(vBar->value(), V);
    const QPoint beyond = d.CentreOf(cell) + QPoint(cell % kMapSide >= 15 ? 400 : -400, 0);
    QMouseEvent out(QEvent::MouseMove, beyond, map->mapToGlobal(beyond), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(map, &out);
    QCOMPARE(hBar->value(), cell % kMapSide >= 15 ? 21 : 1);
    QCOMPARE(vBar->value(), V);
    QTest::mouseRelease(map, Qt::LeftButton, {}, d.CentreOf(cell));
}

void TestOverview::findingsFollowTheModel() {
    OverviewDriver d;
    QCOMPARE(d.FindingLines(), QStringList{texts::kNothingFound});
    d.Palette(kTypeChip);
    d.Cell(0); // a Chip on nothing at map cell 320
    QCOMPARE(d.FindingLines(),
             QStringList{QStringLiteral("セル320 (行10 列10) チップ: どこにもつながっていないため、"
                                        "ゲームに現れません。")});
    // A panel store adds one: a key step on an angle without a range.
    d.Type(QStringLiteral("KeyAngle_4"), QStringLiteral("5"));
    d.Press(QStringLiteral("Command3"));
    QCOMPARE(d.FindingLines().size(), 2);
    QVERIFY(d.FindingLines()[1].contains(QStringLiteral("キーで角度が変わりません")));
    // Undo takes the store back.
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.FindingLines().size(), 1);
    d.Palette(kToolDelete);
    d.Cell(0);
    QCOMPARE(d.FindingLines(), QStringList{texts::kNothingFound});
}

void TestOverview::choosingAFindingShowsItsChip() {
    OverviewDriver d;
    d.Palette(kTypeChip);
    d.Cell(0); // map cell 320, on nothing
    d.Cell(60);
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(21);
    QVERIFY(!d.editor().IsVisible(320));
    auto before = std::make_unique<ChipMap>();
    CopyMap(d.editor().Map(), *before);
    QListWidget* list = d.overview->FindingsList();
    QListWidgetItem* item = list->item(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(d.editor().CurChip(), int16_t(320));
    QVERIFY(d.editor().IsVisible(320));
    // Only the markers moved: the chips are those of before.
    for (int m = 0; m < kMapCells; ++m) {
        QCOMPARE(IsChipKindOrCore(d.editor().Map()[static_cast<size_t>(m)].ChipType),
                 IsChipKindOrCore((*before)[static_cast<size_t>(m)].ChipType));
    }
    // The keys reach it too: Enter on the chosen line.
    d.Cell(60);
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(d.editor().CurChip(), int16_t(320));
}

void TestOverview::picturesAreWritten() {
    OverviewDriver d;
    auto map = EmptyMap();
    ExampleMap(*map);
    d.Load(*map);
    QTemporaryDir dir;
    const std::string png = (dir.path() + "/model.png").toStdString();
    d.dialogs->fileAnswers.push_back(png);
    d.overview->findChild<QPushButton*>(QStringLiteral("SavePicture"))->click();
    QImage image;
    QVERIFY(image.load(QString::fromStdString(png), "PNG"));
    QCOMPARE(image.size(), QSize(kSide, kSide));
    QCOMPARE(image, Render(SceneOf(d.editor())).convertToFormat(image.format()));
    QVERIFY(d.dialogs->messages.empty());

    const std::string svg = (dir.path() + "/model.svg").toStdString();
    QVERIFY(d.overview->SavePicture(svg));
    std::ifstream in(svg, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    int chips = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("image")) {
            ++chips;
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(chips, 3); // the core, the Chip and the Jet
}

void TestOverview::aPictureThatCannotBeWrittenIsSaid() {
    OverviewDriver d;
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/no such folder/model.png").toStdString();
    QVERIFY(!d.overview->SavePicture(path));
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY(d.dialogs->messages[0].find("no such folder") != std::string::npos);
}

void TestOverview::hoverNamesTheCell() {
    OverviewDriver d;
    d.Palette(kTypeRudder);
    d.Cell(61);
    OverviewMap* map = d.overview->Map();
    const QPoint at = d.CentreOf(481);
    QHelpEvent help(QEvent::ToolTip, at, map->mapToGlobal(at));
    QApplication::sendEvent(map, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("セル481 (行15 列16) ラダー、選択中"));
}

void TestOverview::menuItemFollowsTheCheck() {
    FormDriver d;
    const QList<QAction*> items = d.Find<QMenu>(QStringLiteral("Edit"))->actions();
    int check = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->objectName() == QLatin1String("check")) {
            check = i;
        }
    }
    QVERIFY(check >= 0 && check + 1 < items.size());
    QCOMPARE(items[check + 1]->objectName(), QStringLiteral("overview"));
    QCOMPARE(items[check + 1]->text(), QStringLiteral("全体図"));
    QCOMPARE(items[check + 1]->shortcut(), QKeySequence(Qt::Key_F8));
    // Opening it twice keeps one window.
    d.form->show();
    d.Menu(QStringLiteral("overview"));
    Overview* first = d.form->overview();
    d.Menu(QStringLiteral("overview"));
    QCOMPARE(d.form->overview(), first);
    QVERIFY(!first->isModal());
    QCOMPARE(d.form->findChildren<Overview*>().size(), 1);
}

QTEST_MAIN(TestOverview)
#include "test_overview.moc"
