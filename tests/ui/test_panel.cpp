// SPDX-License-Identifier: GPL-3.0-or-later
// The chip info panel in the window: what it shows of the current chip, that its
// buttons hand the typed texts to the panel commands, and the colour swatch.
#include "FormDriver.h"
#include "MapEdits.h"
#include "ui/PalettePictures.h"

#include <QLabel>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

// The swatch is the label named "Color". With the default colour it holds the kind's picture as a
// pixmap; otherwise it has no pixmap and shows the colour in its palette.
QLabel* Swatch(const FormDriver& d) {
    return d.Find<QLabel>(QStringLiteral("Color"));
}
// Reads the Window role, where the tests expect the stored colour to appear when the swatch has no
// pixmap.
QColor SwatchColour(const FormDriver& d) {
    return Swatch(d)->palette().color(QPalette::Window);
}

} // namespace

class TestPanel : public QObject {
    Q_OBJECT
  private slots:
    void viewInfoFillsBothFramesFromTheCurrentChip();
    void infoStoreShowsTheStoredValues();
    void typingAloneStoresNothing();
    void keyStoreRoundsEachStep();
    void keyStoreRefusalLeavesTheTypedText();
    void colourDialogCancelChangesNothing();
    void confirmedColourIsStoredAndRemembered();
    void defaultColourShowsTheKindsPicture_data();
    void defaultColourShowsTheKindsPicture();
    void colourOutsideTwentyFourBitsShowsItsLowBits_data();
    void colourOutsideTwentyFourBitsShowsItsLowBits();
};

// EditMap changes the map behind the panel's back, so the panel only shows the new values after
// another selection refills it.
void TestPanel::viewInfoFillsBothFramesFromTheCurrentChip() {
    FormDriver d;
    d.Cell(61);
    EditMap(d.editor(), [](ChipMap& map) {
        ChipStat& chip = map[481];
        chip.Angle = 1.5;
        chip.Power = -2;
        chip.MaxAngle = 30;
        chip.MaxPower = 1000;
        chip.MinAngle = -30;
        chip.MinPower = 0.25;
        chip.StepAngle = 2;
        chip.StepPower = 1e-5;
        chip.SetKeyAngle(0, 5);
        chip.SetKeyPower(9, -32768);
    });
    d.Cell(60); // select the core, then the chip again: the panel is refilled
    // With the core selected, info_0 shows the core's own angle.
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("0"));
    d.Cell(61);
    // The box order is Angle, MaxAngle, MaxPower, MinAngle, MinPower, StepAngle, StepPower, Power.
    // StepPower 1e-5 is shown in the form "1E-05", with a capital E and a two-digit exponent.
    const QStringList expected = {"1.5", "30", "1000", "-30", "0.25", "2", "1E-05", "-2"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(d.Text(QStringLiteral("info_%1").arg(i)), expected[i]);
    }
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_0")), QStringLiteral("5"));
    // -32768, the lowest int16_t, must be shown in full, not clipped.
    QCOMPARE(d.Text(QStringLiteral("KeyPower_9")), QStringLiteral("-32768"));
    QCOMPARE(d.Text(QStringLiteral("KeyPower_0")), QStringLiteral("0"));
}

void TestPanel::infoStoreShowsTheStoredValues() {
    FormDriver d;
    d.Cell(61);
    // A different value in every box: each box gets back its own after the refill.
    const QStringList typed = {" 12.5e1", "－３０", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 8; ++i) {
        d.Type(QStringLiteral("info_%1").arg(i), typed[i]);
    }
    // Command2 stores the whole chip info frame at once, so all eight boxes are stored together.
    d.Press(QStringLiteral("Command2"));
    QCOMPARE(d.Chip(481).Angle, 125.0);
    QCOMPARE(d.Chip(481).MaxAngle, -30.0);
    QCOMPARE(d.Chip(481).Power, 8.0);
    // The boxes show at once what was stored, as a refill after another
    // selection shows it too.
    const QStringList stored = {"125", "-30", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(d.Text(QStringLiteral("info_%1").arg(i)), stored[i]);
    }
    d.Cell(60);
    d.Cell(61);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(d.Text(QStringLiteral("info_%1").arg(i)), stored[i]);
    }
}

// Command3 stores only the key table, so the 77 typed into info_0 is dropped when the selection
// moves away.
void TestPanel::typingAloneStoresNothing() {
    FormDriver d;
    d.Cell(61);
    d.Type(QStringLiteral("info_0"), QStringLiteral("77"));
    d.Type(QStringLiteral("KeyAngle_3"), QStringLiteral("9"));
    d.Press(QStringLiteral("Command3")); // stores only the key table
    d.Cell(60);
    QCOMPARE(d.Chip(481).Angle, 0.0);
    QCOMPARE(d.Chip(481).GetKeyAngle(3), int16_t{9});
    // This "0" is the core's angle, shown after the selection moved to cell 60.
    QCOMPARE(d.Text(QStringLiteral("info_0")), QStringLiteral("0"));
}

void TestPanel::keyStoreRoundsEachStep() {
    FormDriver d;
    d.Type(QStringLiteral("KeyAngle_0"), QStringLiteral("2.5"));
    d.Type(QStringLiteral("KeyPower_0"), QStringLiteral("3.5"));
    d.Type(QStringLiteral("KeyAngle_5"), QStringLiteral("-0.5"));
    d.Type(QStringLiteral("KeyPower_9"), QStringLiteral("1e3"));
    d.Press(QStringLiteral("Command3"));
    const ChipStat& core = d.Chip(480);
    QCOMPARE(core.GetKeyAngle(0), int16_t{2});
    QCOMPARE(core.GetKeyPower(0), int16_t{4});
    QCOMPARE(core.GetKeyAngle(5), int16_t{0});
    QCOMPARE(core.GetKeyPower(9), int16_t{1000});
    QCOMPARE(d.Text(QStringLiteral("KeyPower_9")), QStringLiteral("1000")); // as stored
    d.Cell(60); // a selection of the core refills the panel
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_0")), QStringLiteral("2"));
    QCOMPARE(d.Text(QStringLiteral("KeyPower_0")), QStringLiteral("4"));
    QCOMPARE(d.Text(QStringLiteral("KeyAngle_5")), QStringLiteral("0"));
    QCOMPARE(d.Text(QStringLiteral("KeyPower_9")), QStringLiteral("1000"));
    // None of these values is out of range, so no message is shown.
    QVERIFY(d.dialogs->messages.empty());
}

// 1e300 does not fit in int16_t, so the whole key table is refused: the valid 11 for KeyAngle_7 is
// not stored, and the 3 stays.
void TestPanel::keyStoreRefusalLeavesTheTypedText() {
    FormDriver d;
    EditMap(d.editor(), [](ChipMap& map) { map[480].SetKeyAngle(7, 3); });
    d.Type(QStringLiteral("KeyAngle_7"), QStringLiteral("11"));
    d.Type(QStringLiteral("KeyPower_8"), QStringLiteral("1e300"));
    d.Press(QStringLiteral("Command3"));
    QCOMPARE(d.dialogs->messages.size(), size_t{1});
    const QString message = QString::fromStdString(d.dialogs->messages.front());
    // The message must name the box that was refused.
    QVERIFY2(message.contains(QStringLiteral("「S」のパワー(power)")), qPrintable(message));
    QCOMPARE(d.Chip(480).GetKeyAngle(7), int16_t{3});
    // The refused text stays in its box, for the user to correct.
    QCOMPARE(d.Text(QStringLiteral("KeyPower_8")), QStringLiteral("1e300"));
}

void TestPanel::colourDialogCancelChangesNothing() {
    FormDriver d;
    d.Palette(kTypeWheel);
    d.Cell(61);
    d.Press(QStringLiteral("Command4")); // the script cancels
    // A chip at -1 (default look) opens the dialog on the colour it remembers, which starts at 0.
    QCOMPARE(d.dialogs->colourOpenedOn, std::vector<uint32_t>{0});
    QCOMPARE(d.Chip(481).Color, -1.0);
    QCOMPARE(d.form->CommonDialog1().Color, 0u);
    // After the cancel, the swatch still shows the wheel's palette picture, because the colour is
    // still the default.
    QCOMPARE(Swatch(d)->pixmap().toImage(), PalettePixmap(kTypeWheel).toImage());
    // A chip with its own colour keeps it, too.
    EditMap(d.editor(), [](ChipMap& map) { map[481].Color = 255; });
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(d.dialogs->colourOpenedOn.back(), 255u);
    QCOMPARE(d.Chip(481).Color, 255.0);
}

void TestPanel::confirmedColourIsStoredAndRemembered() {
    FormDriver d;
    d.Cell(61);
    d.dialogs->colourAnswers.push_back(uint32_t{0x0B1621}); // red 33, green 22, blue 11
    d.Press(QStringLiteral("Command4"));
    // The colour is stored as a double in the chip and also kept by the dialog, so the next dialog
    // can open on it.
    QCOMPARE(d.Chip(481).Color, double(0x0B1621));
    QCOMPARE(d.form->CommonDialog1().Color, 0x0B1621u);
    QVERIFY(Swatch(d)->pixmap().isNull());
    QCOMPARE(SwatchColour(d), QColor(33, 22, 11));
    // Another chip with the default look opens on the remembered colour; a chip
    // with its own colour opens on that.
    d.Cell(60);
    // The core's colour is -1, so the dialog opens on the remembered colour; the script has no
    // answer left, so it cancels and the core stays at -1.
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(d.dialogs->colourOpenedOn.back(), 0x0B1621u);
    QCOMPARE(d.Chip(480).Color, -1.0);
    EditMap(d.editor(), [](ChipMap& map) { map[480].Color = 0xFF0000; });
    d.dialogs->colourAnswers.push_back(uint32_t{0x00FF00});
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(d.dialogs->colourOpenedOn.back(), 0xFF0000u);
    QCOMPARE(d.Chip(480).Color, double(0x00FF00));
    QCOMPARE(SwatchColour(d), QColor(0, 255, 0));
}

// tool is the palette choice used to place a chip at cell 61; cell is the chip whose colour is
// reset; picture is the kind whose pixmap the swatch must show. The core row resets cell 60, so it
// expects the core picture.
void TestPanel::defaultColourShowsTheKindsPicture_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("cell"); // view cell of the chip whose colour is reset
    QTest::addColumn<int>("picture");
    QTest::newRow("core") << int(kTypeChip) << 60 << int(kTypeCore);
    QTest::newRow("wheel") << int(kTypeWheel) << 61 << int(kTypeWheel);
    QTest::newRow("rudderf") << int(kTypeRudderf) << 61 << int(kTypeRudderf);
}

// Command4 first sets 255, which clears the picture; Command5 then puts the chip back to -1 and
// brings the picture back.
void TestPanel::defaultColourShowsTheKindsPicture() {
    QFETCH(int, tool);
    QFETCH(int, cell);
    QFETCH(int, picture);
    FormDriver d;
    d.Palette(tool);
    d.Cell(61);
    d.Cell(cell);
    d.dialogs->colourAnswers.push_back(uint32_t{255});
    d.Press(QStringLiteral("Command4"));
    QVERIFY(Swatch(d)->pixmap().isNull());
    d.Press(QStringLiteral("Command5"));
    QCOMPARE(d.Chip(d.editor().CurChip()).Color, -1.0);
    QCOMPARE(Swatch(d)->pixmap().toImage(), PalettePixmap(picture).toImage());
    QCOMPARE(d.form->CommonDialog1().Color, 255u); // the dialog still remembers it
}

// Only the low 24 bits are shown, with red in the lowest byte. 16777216+255 leaves 0x0000FF, which
// is red 255. -2 wraps to 0xFFFFFE, which is red 254 with green and blue 255.
void TestPanel::colourOutsideTwentyFourBitsShowsItsLowBits_data() {
    QTest::addColumn<double>("stored");
    QTest::addColumn<QColor>("shown");
    QTest::newRow("black") << 0.0 << QColor(0, 0, 0);
    QTest::newRow("white") << 16777215.0 << QColor(255, 255, 255);
    QTest::newRow("one past white") << 16777216.0 + 255 << QColor(255, 0, 0);
    QTest::newRow("minus two") << -2.0 << QColor(254, 255, 255);
    QTest::newRow("huge") << 1e300 << QColor(0, 0, 0);
}

// Selecting cell 60 and then 61 is needed to refill the panel after EditMap, so the swatch shows
// the new value.
void TestPanel::colourOutsideTwentyFourBitsShowsItsLowBits() {
    QFETCH(double, stored);
    QFETCH(QColor, shown);
    FormDriver d;
    d.Cell(61);
    EditMap(d.editor(), [stored](ChipMap& map) { map[481].Color = stored; });
    d.Cell(60);
    d.Cell(61);
    QVERIFY(Swatch(d)->pixmap().isNull());
    QCOMPARE(SwatchColour(d), shown);
}

// QTEST_MAIN creates the application that the form and its widgets need.
QTEST_MAIN(TestPanel)
#include "test_panel.moc"
