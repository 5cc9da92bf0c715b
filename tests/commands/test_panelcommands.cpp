// SPDX-License-Identifier: GPL-3.0-or-later
// The chip info panel's buttons without a window: what each stores from the typed
// texts, what the key table refuses, and what the colour dialog is asked and
// what it leaves behind.
#include "CommandSession.h"
#include "MapEdits.h"
#include "commands/PanelCommands.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

using ChipField = double ChipFields::*;

const ChipField kAllFields[] = {&ChipStat::Angle,     &ChipStat::Power,    &ChipStat::MaxAngle,
                                &ChipStat::MaxPower,  &ChipStat::MinAngle, &ChipStat::MinPower,
                                &ChipStat::StepAngle, &ChipStat::StepPower};

InfoTexts AllInfo(const std::string& text) {
    InfoTexts texts;
    texts.fill(text);
    return texts;
}

KeyTexts AllKeys(const std::string& text) {
    KeyTexts texts;
    texts.fill(text);
    return texts;
}

// The key steps of a chip, angle and power of key k at 2k and 2k + 1.
std::vector<int> KeySteps(const ChipStat& chip) {
    std::vector<int> steps;
    for (int16_t k = 0; k < int16_t(kKeyTableRows); ++k) {
        steps.push_back(chip.GetKeyAngle(k));
        steps.push_back(chip.GetKeyPower(k));
    }
    return steps;
}

} // namespace

Q_DECLARE_METATYPE(ChipField)

class TestPanelCommands : public QObject {
    Q_OBJECT
  private slots:
    void infoStoreTakesTheTextAsTyped_data();
    void infoStoreTakesTheTextAsTyped();
    void infoStoreComparesNothing();
    void infoStoreRefusesTextThatIsNoNumber_data();
    void infoStoreRefusesTextThatIsNoNumber();
    void keyStoreRefusesTextThatIsNoNumberFirst();
    void keyStoreRefusesNumbersBeyondDoubles();
    void keyStoreRoundsEachStep_data();
    void keyStoreRoundsEachStep();
    void keyStoreRefusesStepsThatDoNotFit_data();
    void keyStoreRefusesStepsThatDoNotFit();
    void keyStoreNamesTheFirstStepThatDoesNotFit();
    void colourDialog_data();
    void colourDialog();
    void defaultColourForgetsTheChipsColourOnly();
};

void TestPanelCommands::infoStoreTakesTheTextAsTyped_data() {
    QTest::addColumn<int>("box"); // info(box)
    QTest::addColumn<QString>("text");
    QTest::addColumn<ChipField>("field");
    QTest::addColumn<double>("stored");
    QTest::newRow("blank then exponent") << 0 << " 12.5e1" << &ChipStat::Angle << 125.0;
    QTest::newRow("full width") << 1 << "－３０" << &ChipStat::MaxAngle << -30.0;
    QTest::newRow("an empty box reads as 0") << 3 << "" << &ChipStat::MinAngle << 0.0;
    QTest::newRow("power is box 7") << 7 << "-40" << &ChipStat::Power << -40.0;
    QTest::newRow("max power is box 2") << 2 << "1000" << &ChipStat::MaxPower << 1000.0;
    QTest::newRow("min angle is box 3") << 3 << "-30" << &ChipStat::MinAngle << -30.0;
    QTest::newRow("min power is box 4") << 4 << "0.5" << &ChipStat::MinPower << 0.5;
    QTest::newRow("angle step is box 5") << 5 << "2" << &ChipStat::StepAngle << 2.0;
    QTest::newRow("power step is box 6") << 6 << " 50 " << &ChipStat::StepPower << 50.0;
}

void TestPanelCommands::infoStoreTakesTheTextAsTyped() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(ChipField, field);
    QFETCH(double, stored);
    Session f;
    EditCurrent(*f.editor, [](ChipStat& chip) {
        for (ChipField each : kAllFields) {
            chip.*each = -1;
        }
    });
    f.hooks.clear();
    // The other seven boxes hold 7, so a value stored into the wrong field shows.
    InfoTexts info = AllInfo("7");
    info[size_t(box)] = text.toStdString();
    QCOMPARE(Command2_Click(*f.editor, info, f.dialogs), std::nullopt);
    for (ChipField each : kAllFields) {
        QCOMPARE(f.editor->Current().*each, each == field ? stored : 7.0);
    }
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(f.hooks.viewInfo, 0); // the boxes keep the text as typed
}

void TestPanelCommands::infoStoreComparesNothing() {
    Session f;
    InfoTexts info = AllInfo("0");
    info[1] = "30";                                       // maximum angle below
    info[3] = "45";                                       // the minimum angle,
    info[0] = "90";                                       // and a default outside both
    QVERIFY(!Command2_Click(*f.editor, info, f.dialogs)); // stored
    QCOMPARE(f.editor->Current().MaxAngle, 30.0);
    QCOMPARE(f.editor->Current().MinAngle, 45.0);
    QCOMPARE(f.editor->Current().Angle, 90.0);
}

void TestPanelCommands::infoStoreRefusesTextThatIsNoNumber_data() {
    QTest::addColumn<int>("box"); // info(box)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString rest = QStringLiteral("」は数値ではありません。数値を入力してください。"
                                        "チップ情報の値はどれも設定されていません。");
    QTest::newRow("typed after the 0 shown") << 3 << "0-30"
                                             << "最小(min)の角度(angle)「0-30" + rest;
    QTest::newRow("letters after digits") << 7 << "12abc"
                                          << "標準(default)のパワー(power)「12abc" + rest;
    QTest::newRow("a word") << 1 << "abc"
                            << "最大(max)の角度(angle)「abc" + rest;
    QTest::newRow("decimal comma") << 6 << "1,5"
                                   << "復帰速度(step)のパワー(power)「1,5" + rest;
    QTest::newRow("hex") << 2 << "0x10"
                         << "最大(max)のパワー(power)「0x10" + rest;
    QTest::newRow("unit") << 0 << "30度"
                          << "標準(default)の角度(angle)「30度" + rest;
    QTest::newRow("control character shown escaped") << 5 << "1\t2"
                                                     << "復帰速度(step)の角度(angle)「1\\t2" + rest;
    // Numbers a double cannot hold would be stored as another value: the
    // largest double, or 0, which takes the range and its variable away.
    const QString range = QStringLiteral("」は範囲外の数値です(0のほかは大きさ"
                                         "4.94065645841247E-324～1.79769313486232E+308)。"
                                         "範囲内の数値を入力してください。"
                                         "チップ情報の値はどれも設定されていません。");
    QTest::newRow("too large") << 1 << "1e400"
                               << "最大(max)の角度(angle)「1e400" + range;
    QTest::newRow("too small") << 3 << "1e-400"
                               << "最小(min)の角度(angle)「1e-400" + range;
    QTest::newRow("too large, negative, full width")
        << 4 << "－１ｅ４００"
        << "最小(min)のパワー(power)「－１ｅ４００" + range;
    QTest::newRow("400 digits") << 0 << QString(400, '9')
                                << "標準(default)の角度(angle)「" + QString(400, '9') + range;
}

// Nothing of the frame is stored, the message names the box by its row and
// column captions and quotes its text, and the box is handed back to get the
// focus.
void TestPanelCommands::infoStoreRefusesTextThatIsNoNumber() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Session f;
    InfoTexts info = AllInfo("7");
    info[size_t(box)] = text.toStdString();
    QCOMPARE(Command2_Click(*f.editor, info, f.dialogs), std::optional<size_t>(size_t(box)));
    for (ChipField each : kAllFields) {
        QCOMPARE(f.editor->Current().*each, 0.0);
    }
    QCOMPARE(f.dialogs.messages, std::vector<std::string>{message.toStdString()});
}

// A box that holds no number is named before any range check, and nothing of
// the table is stored.
void TestPanelCommands::keyStoreRefusesTextThatIsNoNumberFirst() {
    Session f;
    KeyTexts angles = AllKeys("1");
    KeyTexts powers = AllKeys("1");
    angles[0] = "99999"; // does not fit a step
    powers[3] = "abc";
    QCOMPARE(Command3_Click(*f.editor, angles, powers, f.dialogs),
             std::optional<KeyBox>(KeyBox{3, true}));
    QCOMPARE(KeySteps(f.editor->Current()), std::vector<int>(2 * kKeyTableRows, 0));
    QCOMPARE(f.dialogs.messages,
             std::vector<std::string>{
                 "キー「→」のパワー(power)の変化量「abc」は数値ではありません。"
                 "数値を入力してください。キー操作の変化量はどれも設定されていません。"});
}

// A key step beyond the range of a double is named like a box that holds no
// number, and gets the focus: "1e-400" would otherwise be a step of 0.
void TestPanelCommands::keyStoreRefusesNumbersBeyondDoubles() {
    Session f;
    KeyTexts angles = AllKeys("1");
    KeyTexts powers = AllKeys("1");
    angles[4] = "1e-400";
    QCOMPARE(Command3_Click(*f.editor, angles, powers, f.dialogs),
             std::optional<KeyBox>(KeyBox{4, false}));
    QCOMPARE(KeySteps(f.editor->Current()), std::vector<int>(2 * kKeyTableRows, 0));
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    QVERIFY2(f.dialogs.messages[0].starts_with(
                 "キー「Z」の角度(angle)の変化量「1e-400」は範囲外の数値です("),
             f.dialogs.messages[0].c_str());
}

void TestPanelCommands::keyStoreRoundsEachStep_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("power"); // KeyPower(key), else KeyAngle(key)
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored");
    QTest::newRow("half rounds to even, down") << 0 << false << "2.5" << 2;
    QTest::newRow("half rounds to even, up") << 0 << true << "3.5" << 4;
    QTest::newRow("minus half") << 5 << false << "-0.5" << 0;
    QTest::newRow("exponent") << 9 << true << "1e3" << 1000;
    QTest::newRow("full width") << 4 << true << "１２" << 12;
    QTest::newRow("empty") << 4 << false << "" << 0;
    QTest::newRow("largest") << 9 << true << "32767" << 32767;
    QTest::newRow("smallest") << 0 << false << "-32768" << -32768;
    QTest::newRow("rounds to the smallest") << 2 << false << "-32768.5" << -32768;
}

void TestPanelCommands::keyStoreRoundsEachStep() {
    QFETCH(int, key);
    QFETCH(bool, power);
    QFETCH(QString, text);
    QFETCH(int, stored);
    Session f;
    // The other nineteen boxes hold 1, so a step stored at the wrong key shows.
    KeyTexts angles = AllKeys("1");
    KeyTexts powers = AllKeys("1");
    (power ? powers : angles)[size_t(key)] = text.toStdString();
    QVERIFY(!Command3_Click(*f.editor, angles, powers, f.dialogs)); // stored
    std::vector<int> expected(2 * kKeyTableRows, 1);
    expected[size_t(2 * key + (power ? 1 : 0))] = stored;
    QCOMPARE(KeySteps(f.editor->Current()), expected);
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(f.hooks.viewInfo, 0);
}

void TestPanelCommands::keyStoreRefusesStepsThatDoNotFit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("power");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named"); // how the message names the step
    QTest::newRow("rounds up past the top") << 3 << false << "32767.5"
                                            << "「→」の角度(angle)";
    QTest::newRow("far below") << 1 << true << "-40000"
                               << "「↓」のパワー(power)";
    QTest::newRow("huge") << 8 << true << "1e300"
                          << "「S」のパワー(power)";
    QTest::newRow("last box") << 9 << true << "-32769"
                              << "「D」のパワー(power)";
}

void TestPanelCommands::keyStoreRefusesStepsThatDoNotFit() {
    QFETCH(int, key);
    QFETCH(bool, power);
    QFETCH(QString, text);
    QFETCH(QString, named);
    Session f;
    EditCurrent(*f.editor, [](ChipStat& chip) { chip.SetKeyAngle(7, 3); });
    f.hooks.clear();
    const std::vector<int> before = KeySteps(f.editor->Current());
    // Every other box changes too; a refused press must store none of them.
    KeyTexts angles = AllKeys("11");
    KeyTexts powers = AllKeys("12");
    (power ? powers : angles)[size_t(key)] = text.toStdString();
    QCOMPARE(Command3_Click(*f.editor, angles, powers, f.dialogs),
             std::optional<KeyBox>(KeyBox{size_t(key), power}));
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    const QString message = QString::fromStdString(f.dialogs.messages.front());
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("-32768から32767まで")));
    QCOMPARE(KeySteps(f.editor->Current()), before);
    QCOMPARE(f.hooks.viewInfo, 0);
}

void TestPanelCommands::keyStoreNamesTheFirstStepThatDoesNotFit() {
    Session f;
    KeyTexts angles = AllKeys("0");
    KeyTexts powers = AllKeys("0");
    angles[7] = "40000";
    powers[6] = "40000"; // key 6 comes first, and its power after its angle
    angles[6] = "-40000";
    QCOMPARE(Command3_Click(*f.editor, angles, powers, f.dialogs),
             std::optional<KeyBox>(KeyBox{6, false}));
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    QVERIFY2(f.dialogs.messages.front().find("「C」の角度(angle)") != std::string::npos,
             f.dialogs.messages.front().c_str());
}

void TestPanelCommands::colourDialog_data() {
    QTest::addColumn<double>("present");      // the chip's Color
    QTest::addColumn<uint32_t>("remembered"); // CommonDialog1's colour
    QTest::addColumn<uint32_t>("openedOn");   // what the dialog shows first
    QTest::addColumn<uint32_t>("answer");     // what the user then confirms
    QTest::addColumn<uint32_t>("stored");
    QTest::newRow("nothing confirmed yet") << -1.0 << 0u << 0u << 0x0B1621u << 0x0B1621u;
    QTest::newRow("default look: the colour confirmed last")
        << -1.0 << 0x0B1621u << 0x0B1621u << 0x00FF00u << 0x00FF00u;
    QTest::newRow("the chip's own colour") << 255.0 << 0x0B1621u << 255u << 0x00FF00u << 0x00FF00u;
    QTest::newRow("own colour beyond 24 bits: its low bits")
        << 16777216.0 + 255 << 0u << 255u << 0u << 0u;
    QTest::newRow("a confirmed colour keeps 24 bits")
        << -1.0 << 0u << 0u << 0x7F00FF00u << 0x00FF00u;
}

// Closing the dialog without confirming changes nothing, not even the dialog's
// memory; a confirmed colour goes into the chip and is remembered.
void TestPanelCommands::colourDialog() {
    QFETCH(double, present);
    QFETCH(uint32_t, remembered);
    QFETCH(uint32_t, openedOn);
    QFETCH(uint32_t, answer);
    QFETCH(uint32_t, stored);
    Session f;
    EditCurrent(*f.editor, [present](ChipStat& chip) { chip.Color = present; });
    f.hooks.clear();
    f.dialog1.Color = remembered;

    Command4_Click(*f.editor, f.dialog1, f.dialogs); // no answer: the user cancels
    QCOMPARE(f.dialogs.colourOpenedOn, std::vector<uint32_t>{openedOn});
    QCOMPARE(f.editor->Current().Color, present);
    QCOMPARE(f.dialog1.Color, remembered);
    QCOMPARE(f.hooks.viewInfo, 0);

    f.dialogs.colourAnswers.push_back(answer);
    Command4_Click(*f.editor, f.dialog1, f.dialogs);
    QCOMPARE(f.dialogs.colourOpenedOn, (std::vector<uint32_t>{openedOn, openedOn}));
    QCOMPARE(f.editor->Current().Color, double(stored));
    QCOMPARE(f.dialog1.Color, stored);
    QVERIFY(f.hooks.viewInfo > 0);
}

void TestPanelCommands::defaultColourForgetsTheChipsColourOnly() {
    Session f;
    f.dialogs.colourAnswers.push_back(255u);
    Command4_Click(*f.editor, f.dialog1, f.dialogs);
    f.hooks.clear();
    Command5_Click(*f.editor);
    QCOMPARE(f.editor->Current().Color, -1.0);
    QVERIFY(f.hooks.viewInfo > 0);
    QCOMPARE(f.dialog1.Color, 255u); // the dialog still remembers it
}

QTEST_APPLESS_MAIN(TestPanelCommands)
#include "test_panelcommands.moc"
