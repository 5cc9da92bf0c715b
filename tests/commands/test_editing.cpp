// SPDX-License-Identifier: GPL-3.0-or-later
// Editing keeps what the user made: a paste leaves the copied original where it
// stands and listed by its parent, the panel's buttons can be taken back by
// Undo one change at a time, and a paste or link the editor refuses is said.
#include "CommandSession.h"
#include "EditorFixture.h"
#include "MapEdits.h"
#include "commands/ClickRefusal.h"
#include "commands/PanelCommands.h"
#include "io/ModelText.h"

#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

// The Body section of the model text on one line: each line trimmed, joined by
// single spaces, so that a row can state the whole tree it expects.
QString BodyLine(const ChipMap& map) {
    const ModelExport model = ExportModel(map);
    const QStringList lines = QString::fromStdString(model.text).split(QStringLiteral("\r\n"));
    QStringList body;
    bool inBody = false;
    for (const QString& line : lines) {
        if (line == QStringLiteral("Body {")) {
            inBody = true;
        } else if (line == QStringLiteral("Script {")) {
            break;
        } else if (inBody) {
            body << line.trimmed();
        }
    }
    if (!body.isEmpty()) {
        body.removeLast(); // the closing brace of "Body {"
    }
    return body.join(QLatin1Char(' '));
}

// The car: a Frame on the core's north marker (449), a second Frame north of it
// (418), a Rudder east of that (419) and a Wheel east of the Rudder (420).
void BuildCar(Editor& ed) {
    Use(ed, kTypeFrame, 449);
    Use(ed, kTypeFrame, 418);
    Use(ed, kTypeRudder, 419);
    Use(ed, kTypeWheel, 420);
}

const QString kCar =
    QStringLiteral("Core(){ N:Frame(){ N:Frame(){ E:Rudder(){ E:Wheel(){ } } } } }");

} // namespace

class TestEditing : public QObject {
    Q_OBJECT
  private slots:
    void pasteKeepsTheOriginal_data();
    void pasteKeepsTheOriginal();
    void panelChangesAreUndoneOneByOne_data();
    void panelChangesAreUndoneOneByOne();
    void panelPressThatChangesNothingKeepsTheUndo_data();
    void panelPressThatChangesNothingKeepsTheUndo();
    void refusedClickSaysWhy_data();
    void refusedClickSaysWhy();
};

void TestEditing::pasteKeepsTheOriginal_data() {
    QTest::addColumn<int>("tool");      // Copy or Cut, on the Rudder
    QTest::addColumn<bool>("standing"); // the original stands at the paste
    QTest::addColumn<int>("target");    // 450: the first Frame's east marker
    QTest::addColumn<int>("mother");    // the pasted root's parent
    QTest::addColumn<QString>("body");
    const QString both = QStringLiteral("Core(){ N:Frame(){ N:Frame(){ E:Rudder(){ E:Wheel(){ } } "
                                        "} E:Rudder(){ E:Wheel(){ } } } }");
    const QString movedUnder449 =
        QStringLiteral("Core(){ N:Frame(){ N:Frame(){ } E:Rudder(){ E:Wheel(){ } } } }");
    const QString without = QStringLiteral("Core(){ N:Frame(){ N:Frame(){ } } }");
    QTest::newRow("the car: Copy, marker, original standing")
        << int{kToolCopy} << true << 450 << 449 << both;
    QTest::newRow("Copy, marker, original deleted")
        << int{kToolCopy} << false << 450 << 449 << movedUnder449;
    QTest::newRow("Copy, empty cell, original standing")
        << int{kToolCopy} << true << 390 << -1 << kCar;
    QTest::newRow("Copy, empty cell, original deleted")
        << int{kToolCopy} << false << 390 << -1 << without;
    QTest::newRow("Cut, marker, original standing again by Undo")
        << int{kToolCut} << true << 450 << 449 << both;
    QTest::newRow("Cut, marker") << int{kToolCut} << false << 450 << 449 << movedUnder449;
    QTest::newRow("Cut, empty cell, original standing again by Undo")
        << int{kToolCut} << true << 390 << -1 << kCar;
    // The subtree moves on the grid and stays the second Frame's east child.
    QTest::newRow("Cut, empty cell") << int{kToolCut} << false << 390 << 418 << kCar;
}

void TestEditing::pasteKeepsTheOriginal() {
    QFETCH(int, tool);
    QFETCH(bool, standing);
    QFETCH(int, target);
    QFETCH(int, mother);
    QFETCH(QString, body);
    Session f;
    Editor& ed = *f.editor;
    BuildCar(ed);
    QCOMPARE(BodyLine(ed.Map()), kCar);
    Use(ed, static_cast<int16_t>(tool), 419);
    if (tool == kToolCut && standing) {
        ed.undo_Click();
    } else if (tool == kToolCopy && !standing) {
        Use(ed, kToolDelete, 419);
    }
    QCOMPARE(IsChipType(ed.Map()[419].ChipType), standing);
    Use(ed, kTypeChip, 449); // the first Frame
    Use(ed, kToolPaste, static_cast<int16_t>(target));
    QCOMPARE(ed.LastRefusal(), ClickRefusal::None);
    QCOMPARE(ed.Map()[target].ChipType, kTypeRudder);
    QCOMPARE(ed.Map()[target + 1].ChipType, kTypeWheel);
    QCOMPARE(ed.Map()[target].Mother, mother);
    QCOMPARE(ParentsDisagree(ed.Map()), QString());
    QCOMPARE(Unsound(ed), QString());
    QCOMPARE(BodyLine(ed.Map()), body);
    if (standing) {
        QCOMPARE(ed.Map()[419].Mother, int16_t{418});
        QCOMPARE(ListedBy(ed.Map(), 419), 1);
    }
}

// Each row stores a change into the current Wheel with one of the panel's four
// buttons: Undo takes back that change alone (the Wheel stays), and Undo again
// brings it back.
void TestEditing::panelChangesAreUndoneOneByOne_data() {
    QTest::addColumn<std::function<void(Session&)>>("press");
    QTest::newRow("設定 of the chip info frame") << std::function<void(Session&)>([](Session& f) {
        InfoTexts info;
        info.fill("0");
        info[0] = "77";
        QVERIFY(!Command2_Click(*f.editor, info, f.dialogs));
    });
    QTest::newRow("設定 of the key table") << std::function<void(Session&)>([](Session& f) {
        KeyTexts angles;
        KeyTexts powers;
        angles.fill("0");
        powers.fill("0");
        powers[4] = "3.5";
        QVERIFY(!Command3_Click(*f.editor, angles, powers, f.dialogs));
    });
    QTest::newRow("色設定") << std::function<void(Session&)>([](Session& f) {
        f.dialogs.colourAnswers.push_back(uint32_t{0x123456});
        Command4_Click(*f.editor, f.dialog1, f.dialogs);
    });
    QTest::newRow("デフォルト色") << std::function<void(Session&)>(
        [](Session& f) { Command5_Click(*f.editor); });
}

void TestEditing::panelChangesAreUndoneOneByOne() {
    QFETCH(std::function<void(Session&)>, press);
    Session f;
    Editor& ed = *f.editor;
    Use(ed, kTypeWheel, 481);
    EditMap(ed, [](ChipMap& map) { map[481].Color = 255; }); // so that the default look is a change
    const auto before = std::make_unique<ChipMap>(ed.Map());
    press(f);
    QVERIFY(f.dialogs.messages.empty());
    QVERIFY(ed.Map() != *before);
    const auto after = std::make_unique<ChipMap>(ed.Map());
    ed.undo_Click();
    QVERIFY(ed.Map() == *before);
    QCOMPARE(ed.CurChip(), int16_t{481});
    ed.undo_Click();
    QVERIFY(ed.Map() == *after);
}

// A press that is refused or stores what the chip holds changes nothing, so
// Undo still takes back the click before it.
void TestEditing::panelPressThatChangesNothingKeepsTheUndo_data() {
    QTest::addColumn<std::function<void(Session&)>>("press");
    QTest::newRow("設定 refused") << std::function<void(Session&)>([](Session& f) {
        InfoTexts info;
        info.fill("0");
        info[1] = "0-30";
        QVERIFY(Command2_Click(*f.editor, info, f.dialogs));
    });
    QTest::newRow("設定 of the values shown") << std::function<void(Session&)>([](Session& f) {
        InfoTexts info;
        info.fill("0");
        QVERIFY(!Command2_Click(*f.editor, info, f.dialogs));
    });
    QTest::newRow("key table refused") << std::function<void(Session&)>([](Session& f) {
        KeyTexts steps;
        steps.fill("0");
        KeyTexts huge = steps;
        huge[2] = "40000";
        QVERIFY(Command3_Click(*f.editor, huge, steps, f.dialogs));
    });
    QTest::newRow("色設定 cancelled") << std::function<void(Session&)>(
        [](Session& f) { Command4_Click(*f.editor, f.dialog1, f.dialogs); });
    QTest::newRow("デフォルト色 on the default look")
        << std::function<void(Session&)>([](Session& f) { Command5_Click(*f.editor); });
}

void TestEditing::panelPressThatChangesNothingKeepsTheUndo() {
    QFETCH(std::function<void(Session&)>, press);
    Session f;
    Editor& ed = *f.editor;
    const auto start = std::make_unique<ChipMap>(ed.Map());
    Use(ed, kTypeWheel, 481);
    const auto placed = std::make_unique<ChipMap>(ed.Map());
    press(f);
    QVERIFY(ed.Map() == *placed);
    ed.undo_Click();
    QVERIFY(ed.Map() == *start); // the Wheel's click is what Undo takes back
}

void TestEditing::refusedClickSaysWhy_data() {
    QTest::addColumn<EditorSteps>("steps"); // on the car, ending with the refused click
    QTest::addColumn<QString>("message");
    const QString covers =
        QStringLiteral("貼り付けられません: 貼り付けるチップが別のチップに重なります。");
    const QString outside = QStringLiteral(
        "貼り付けられません: 貼り付けるチップが表示中の列またはマップの外に出ます。");
    const QString ownSubtree =
        QStringLiteral("リンクできません: チップをそれ自身やその先のチップにはつなげられません。");
    QTest::newRow("paste covering a chip") << EditorSteps([](Editor& e) {
        Use(e, kToolCopy, 419);
        Use(e, kToolPaste, 417); // the Wheel would land on the second Frame
    }) << covers;
    QTest::newRow("paste leaving the view's columns") << EditorSteps([](Editor& e) {
        Use(e, kToolCopy, 419);
        Use(e, kToolPaste, 392); // column 20: the Wheel would land in column 21
    }) << outside;
    QTest::newRow("a chip linked onto itself") << EditorSteps([](Editor& e) {
        Use(e, kTypeChip, 419);
        Use(e, kToolLink, 419);
        ClickMap(e, 388); // the Rudder's north marker
    }) << ownSubtree;
    QTest::newRow("a chip linked below itself") << EditorSteps([](Editor& e) {
        Use(e, kTypeChip, 420);
        Use(e, kToolLink, 418);
        ClickMap(e, 421); // the Wheel's east marker
    }) << ownSubtree;
    QTest::newRow("a picked chip that is gone") << EditorSteps([](Editor& e) {
        // A pick survives opening another model, whose picked cell may be
        // empty: here the cell of the pick holds nothing.
        e.Command1_Click(kToolLink);
        e.Pick(390);
        ClickMap(e, 450);
    }) << QStringLiteral("リンクできません: 選んだチップはもうありません。");
}

void TestEditing::refusedClickSaysWhy() {
    QFETCH(EditorSteps, steps);
    QFETCH(QString, message);
    Session f;
    Editor& ed = *f.editor;
    BuildCar(ed);
    Use(ed, kTypeChip, 449);
    steps(ed);
    QVERIFY(ed.LastRefusal() != ClickRefusal::None);
    QVERIFY(ed.Map() == ed.UndoMap()); // the refused click changed nothing
    SayClickRefusal(ed, f.dialogs);
    QCOMPARE(f.dialogs.messages, std::vector<std::string>{message.toStdString()});
    // The next click that does what it asks says nothing.
    Use(ed, kTypeChip, 480);
    QCOMPARE(ed.LastRefusal(), ClickRefusal::None);
}

QTEST_APPLESS_MAIN(TestEditing)
#include "test_editing.moc"
