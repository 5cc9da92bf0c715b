// SPDX-License-Identifier: GPL-3.0-or-later
// The palette icons draw their pixmaps on first use; whatever is asked of them
// must come out as from an icon that holds every pixmap from the start.
#include "model/Codes.h"
#include "ui/PaletteIcon.h"
#include "ui/PalettePictures.h"

#include <QApplication>
#include <QPainter>
#include <QtTest>

using namespace qve;

namespace {

// Builds the reference icon by adding a pixmap at each of five device pixel ratios before anything
// asks for one, so every query below has the full set to choose from.
QIcon EagerButtonIcon(int type) {
    QIcon icon;
    for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        icon.addPixmap(PalettePixmap(type, ratio));
    }
    return icon;
}

// Reference for the application icon: one pixmap of the core picture for each side in
// kApplicationIconSides, each converted from a QImage and added up front.
QIcon EagerApplicationIcon() {
    QIcon icon;
    for (int side : kApplicationIconSides) {
        icon.addPixmap(QPixmap::fromImage(PaletteImage(kTypeCore, side)));
    }
    return icon;
}

} // namespace

class TestPaletteIcon : public QObject {
    Q_OBJECT
  private slots:
    void answersLikeAnIconHoldingEveryPixmap_data();
    void answersLikeAnIconHoldingEveryPixmap();
    void paintsLikeAnIconHoldingEveryPixmap();
    void codesWithoutAPictureHaveNoIcon();
};

// The button rows put false in the application column; the application rows always use the core
// type, Normal mode and ratio 1, and vary only the side.
void TestPaletteIcon::answersLikeAnIconHoldingEveryPixmap_data() {
    QTest::addColumn<bool>("application");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    // The button's own size first, as the window's first paint asks for it, then
    // sizes between and beyond the pixmaps, high-DPI ratios and the tinted modes.
    const struct {
        const char* name;
        int type, side;
        qreal ratio;
        QIcon::Mode mode;
    } rows[] = {
        {"chip 32 at 1", kTypeChip, 32, 1.0, QIcon::Normal},
        {"wheel 32 at 1", kTypeWheel, 32, 1.0, QIcon::Normal},
        {"core 32 at 1", kTypeCore, 32, 1.0, QIcon::Normal},
        {"jet 16 at 1", kTypeJet, 16, 1.0, QIcon::Normal},
        {"trim 36 at 1", kTypeTrim, 36, 1.0, QIcon::Normal},
        {"rudder 100 at 1", kTypeRudder, 100, 1.0, QIcon::Normal},
        {"frame 32 at 1.25", kTypeFrame, 32, 1.25, QIcon::Normal},
        {"chip 32 at 1.75", kTypeChip, 32, 1.75, QIcon::Normal},
        {"wheel 32 at 2", kTypeWheel, 32, 2.0, QIcon::Normal},
        {"jet 32 at 4", kTypeJet, 32, 4.0, QIcon::Normal},
        {"chip 32 disabled", kTypeChip, 32, 1.0, QIcon::Disabled},
        {"core 32 active", kTypeCore, 32, 1.0, QIcon::Active},
        {"wheel 32 selected", kTypeWheel, 32, 1.0, QIcon::Selected},
        {"jet 40 disabled at 2", kTypeJet, 40, 2.0, QIcon::Disabled},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << false << row.type << row.side << row.ratio << int(row.mode);
    }
    for (int side : {16, 24, 32, 48, 64, 100, 128, 256, 512}) {
        QTest::addRow("application %d", side)
            << true << int(kTypeCore) << side << 1.0 << int(QIcon::Normal);
    }
}

void TestPaletteIcon::answersLikeAnIconHoldingEveryPixmap() {
    QFETCH(bool, application);
    QFETCH(int, type);
    QFETCH(int, side);
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    // One flag picks both icons, so each row compares the lazy icon with the eager one built from
    // the same picture.
    const QIcon lazy = application ? ApplicationIcon() : PaletteButtonIcon(type);
    const QIcon eager = application ? EagerApplicationIcon() : EagerButtonIcon(type);
    const auto m = static_cast<QIcon::Mode>(mode);
    const QSize size(side, side);

    QCOMPARE(lazy.isNull(), false);
    // The sizes are asked for before this test requests any pixmap from the lazy icon, so it must
    // report sizes it has not yet been asked to draw.
    QCOMPARE(lazy.availableSizes(), eager.availableSizes());
    QCOMPARE(lazy.availableSizes(QIcon::Disabled), eager.availableSizes(QIcon::Disabled));
    QCOMPARE(lazy.actualSize(size, m), eager.actualSize(size, m));
    const QPixmap got = lazy.pixmap(size, ratio, m);
    const QPixmap want = eager.pixmap(size, ratio, m);
    // Size, ratio and pixels are compared one by one, so a failing row shows which of the three
    // differs.
    QCOMPARE(got.size(), want.size());
    QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
    QCOMPARE(got.toImage(), want.toImage());
}

// Covers QIcon::paint, which picks its own pixmap for the target rectangle, at ratios 1 and 2.
void TestPaletteIcon::paintsLikeAnIconHoldingEveryPixmap() {
    for (qreal ratio : {1.0, 2.0}) {
        QImage got(96, 96, QImage::Format_ARGB32_Premultiplied);
        // The ratio is set before the copy below, so both images start with the same ratio and the
        // same transparent pixels.
        got.setDevicePixelRatio(ratio);
        got.fill(Qt::transparent);
        // QImage copies share their data until one is written; painting on got detaches it, so
        // want stays transparent until its own painter runs.
        QImage want = got;
        {
            // Each painter lives in its own block, so its destructor ends painting before the
            // images are compared.
            QPainter p(&got);
            PaletteButtonIcon(kTypeWheel).paint(&p, QRect(4, 4, 40, 40));
        }
        {
            QPainter p(&want);
            EagerButtonIcon(kTypeWheel).paint(&p, QRect(4, 4, 40, 40));
        }
        QCOMPARE(got, want);
    }
}

// Codes that have no palette picture must give a null icon, not an empty or blank one.
void TestPaletteIcon::codesWithoutAPictureHaveNoIcon() {
    for (int type : {8, int(kToolDelete), int(kToolPaste)}) {
        QVERIFY(PaletteButtonIcon(type).isNull());
    }
}

// QTEST_MAIN creates the application object that QPixmap and QPainter need before any test runs.
QTEST_MAIN(TestPaletteIcon)
#include "test_palette_icon.moc"
