// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop editor's habits in the real window: File > "新規", the menus'
// shortcuts, Enter in the panel's boxes, the wheel over the view, files dropped
// on the window, and model texts opened like project files.
#include "FormDriver.h"
#include "TestSupport.h"

#include <QFile>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace qve;
using namespace qvetest;

namespace {

// Bare window title when no file is named; once a model has a name or unsaved changes, the tests
// expect that text (for example "example.qve" or "無題*") plus " - " in front of this.
const QString kEditor = QStringLiteral("やっつけQuorvel Editor 0.17");

// Key clicks sent to the form reach the menus' shortcuts only while the window is active, so every
// shortcut test shows, activates and waits here first.
void Show(FormDriver& d) {
    d.form->show();
    d.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.form.get()));
}

QScrollBar* Bar(FormDriver& d, const char* name) {
    return d.Find<QScrollBar>(QString::fromLatin1(name));
}

// Builds one local-file URL per path and delivers a drag-enter, then a drop, at (300, 300) through
// sendEvent. Both are handled synchronously, so whatever the drop opens is in place when this
// returns. The enter must be accepted, since that is what lets a real drag go on to drop.
void Drop(FormDriver& d, const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d.form.get(), &drop);
}

} // namespace

// Each slot builds its own FormDriver, so no state carries from one test to the next. Answers for
// the fake dialogs are queued on d.dialogs before the action that will ask for them.
class TestHabits : public QObject {
    Q_OBJECT
  private slots:
    void newModelIsTheStartModel();
    void shortcutsReachTheMenus_data();
    void shortcutsReachTheMenus();
    void undoKeyInABoxUndoesTheTyping();
    void enterStoresTheFrame_data();
    void enterStoresTheFrame();
    void wheelScrollsTheView_data();
    void wheelScrollsTheView();
    void droppedFilesOpen();
    void modelTextOpensAsAnImport();
    void neitherReaderAcceptsTheFile_data();
    void neitherReaderAcceptsTheFile();
};

void TestHabits::newModelIsTheStartModel() {
    // fresh is never touched; its map is the start model that "新規" must bring back.
    QTemporaryDir dir;
    FormDriver fresh;
    FormDriver d;
    d.Palette(kTypeWheel);
    d.Cell(61);
    d.Palette(kToolCopy);
    d.Cell(61); // the Wheel in the copy buffer
    // Separate copy of the buffer taken before "新規", so the later comparison can tell whether "新規"
    // changed it.
    const auto buffer = std::make_unique<ChipMap>(d.editor().BufferChip);
    // The save dialog takes this queued path, so the model gets the name w.qve before "新規" runs.
    d.dialogs->fileAnswers.push_back(dir.filePath(QStringLiteral("w.qve")).toStdString());
    d.Menu(QStringLiteral("orgsave"));
    d.Palette(kTypeJet);
    d.Cell(59); // unsaved
    Bar(d, "H")->setValue(13);
    // One Discard for the one question "新規" asks about the unsaved Jet.
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    d.Menu(QStringLiteral("orgnew"));
    QCOMPARE(d.dialogs->saveQuestions, 1);
    QVERIFY(d.editor().MapChip == fresh.editor().MapChip);
    QVERIFY(d.editor().UndoChip == fresh.editor().MapChip);
    QCOMPARE(d.editor().CurChip, kCoreCell);
    QCOMPARE(d.editor().SelTool, int16_t{0});
    QVERIFY(d.editor().BufferChip == *buffer); // survives, as it survives "開く"
    QCOMPARE(Bar(d, "H")->value(), 13);        // the view stays where it was
    QCOMPARE(d.form->windowTitle(), kEditor);
    // nullopt cancels the next file dialog. The name it proposes, "無題.qve" with no own file, shows
    // that "新規" dropped the name w.qve.
    d.dialogs->fileAnswers.push_back(std::nullopt);
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.dialogs->proposedNames.back(), std::string("無題.qve"));
    QCOMPARE(d.dialogs->ownFiles.back(), std::string());
    // Cancel keeps the model.
    d.Cell(50);
    d.Menu(QStringLiteral("orgnew"));
    // The change at cell 50 makes the model unsaved again, so "新規" asks a second time; with the
    // model kept, the map still differs from the start.
    QCOMPARE(d.dialogs->saveQuestions, 2);
    QVERIFY(!(d.editor().MapChip == fresh.editor().MapChip));
}

void TestHabits::shortcutsReachTheMenus_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("what");
    // The "what" column picks which effect the test checks after Ctrl plus that key.
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << "new";
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << "open";
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "save";
    QTest::newRow("Ctrl+E") << int(Qt::Key_E) << "export";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << "exit";
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << "undo";
}

void TestHabits::shortcutsReachTheMenus() {
    QFETCH(int, key);
    QFETCH(QString, what);
    FormDriver d;
    Show(d);
    d.Palette(kTypeChip);
    d.Cell(61); // unsaved: new, open and exit ask first
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    // The new chip sits at map cell 481. "新規" or undo would turn it back into the core's east
    // marker.
    QTest::keyClick(d.form.get(), Qt::Key(key), Qt::ControlModifier);
    const bool asked = d.dialogs->saveQuestions == 1;
    if (what == "new") {
        QVERIFY(asked);
        QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast);
    } else if (what == "open") {
        QVERIFY(asked);
        QCOMPARE(d.dialogs->proposedNames.size(), size_t(1));
    } else if (what == "save") {
        // Without a file name, Ctrl+S opens the plain save dialog, which has an empty title.
        // Export instead uses the title "Quorvel形式で保存".
        QCOMPARE(d.dialogs->ownFiles.size(), size_t(1));
        QCOMPARE(d.dialogs->titles.back(), std::string());
    } else if (what == "export") {
        QCOMPARE(d.dialogs->titles.back(), std::string("Quorvel形式で保存"));
    } else if (what == "exit") {
        QVERIFY(asked);
        QVERIFY(!d.form->isVisible());
    } else {
        QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast); // undone
    }
}

// A text box with the focus keeps Ctrl+Z for its typing.
void TestHabits::undoKeyInABoxUndoesTheTyping() {
    FormDriver d;
    Show(d);
    d.Palette(kTypeChip);
    d.Cell(61);
    QLineEdit* box = d.Find<QLineEdit>(QStringLiteral("info_0"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("45"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // selectAll then "45" replaced the box's "0"; Ctrl+Z inside the box restores that "0".
    QCOMPARE(box->text(), QStringLiteral("0"));
    // Had the menu's undo run, 481 would be the east marker again, as shortcutsReachTheMenus
    // shows.
    QCOMPARE(d.Chip(481).ChipType, kTypeChip); // the map's undo did not run
}

void TestHabits::enterStoresTheFrame_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::newRow("chip info, Return") << "info_1" << int(Qt::Key_Return);
    QTest::newRow("chip info, keypad Enter") << "info_1" << int(Qt::Key_Enter);
    QTest::newRow("key table, Return") << "KeyPower_9" << int(Qt::Key_Return);
    QTest::newRow("key table, keypad Enter") << "KeyPower_9" << int(Qt::Key_Enter);
}

void TestHabits::enterStoresTheFrame() {
    QFETCH(QString, box);
    QFETCH(int, key);
    FormDriver d;
    Show(d);
    d.Palette(kTypeChip);
    d.Cell(61);
    d.Type(box, QStringLiteral("30"));
    QLineEdit* edit = d.Find<QLineEdit>(box);
    // The keypad's Enter key comes with KeypadModifier, as a real keyboard sends it.
    QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (box.startsWith("info")) {
        // Typing in info_1 stores the chip's MaxAngle, while KeyPower_9 stores the power of key 9.
        QCOMPARE(d.Chip(481).MaxAngle, 30.0);
    } else {
        QCOMPARE(d.Chip(481).GetKeyPower(9), int16_t{30});
    }
    // With its checks: a box that holds no number stores nothing.
    d.Type(box, QStringLiteral("0-30"));
    QTest::keyClick(edit, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // "0-30" is not a number, so the check shows exactly one message.
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
}

void TestHabits::wheelScrollsTheView_data() {
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    // An angle delta of -120 is one notch toward the user and moves V from 11 to 12. +240 moves it
    // up two rows, to 9. With Shift the vertical wheel moves H instead, and a horizontal +120
    // moves H from 11 to 10.
    QTest::newRow("down a notch") << QPoint(0, -120) << false << 11 << 12;
    QTest::newRow("up two notches") << QPoint(0, 240) << false << 11 << 9;
    QTest::newRow("half a notch") << QPoint(0, -60) << false << 11 << 11;
    QTest::newRow("Shift, down a notch") << QPoint(0, -120) << true << 12 << 11;
    QTest::newRow("horizontal wheel") << QPoint(120, 0) << false << 10 << 11;
}

void TestHabits::wheelScrollsTheView() {
    QFETCH(QPoint, delta);
    QFETCH(bool, shift);
    QFETCH(int, h);
    QFETCH(int, v);
    FormDriver d;
    ViewCell* cell = d.form->Chip(40);
    const QPointF at(16, 16);
    // The event has no pixel delta, only an angle delta. It goes to view cell 40 rather than to a
    // bar, so this tests the view's own wheel handling.
    QWheelEvent wheel(at, cell->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(cell, &wheel);
    QCOMPARE(Bar(d, "H")->value(), h);
    QCOMPARE(Bar(d, "V")->value(), v);
    QCOMPARE(d.editor().H, int16_t(h)); // through the bars: the editor follows
    QCOMPARE(d.editor().V, int16_t(v));
    // A touchpad's small steps add up to whole rows.
    if (delta == QPoint(0, -60)) {
        QApplication::sendEvent(cell, &wheel);
        QCOMPARE(Bar(d, "V")->value(), 12);
    }
}

void TestHabits::droppedFilesOpen() {
    QTemporaryDir dir;
    const std::string text = dir.filePath(QStringLiteral("car.txt")).toStdString();
    // The text copy is named car.txt in a temporary directory, so it is no project file of its
    // own.
    QVERIFY(QFile::copy(Fixture("example.txt"), QString::fromStdString(text)));
    FormDriver d;
    Drop(d, {Fixture("example.qve").toStdString()});
    // After the drop, map cell 481 holds a Chip and the title carries the dropped file's name.
    QCOMPARE(d.Chip(481).ChipType, kTypeChip);
    QCOMPARE(d.form->windowTitle(), "example.qve - " + kEditor);
    QVERIFY(d.dialogs->messages.empty());
    // Two files: the first opens, the other is named as not opened.
    d.Palette(kTypeJet);
    d.Cell(72); // unsaved: the drop asks first
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    // Only the first path, the model text, is opened. The title "無題*" shows it came in as an
    // unsaved, untitled import, and the one message names accepted.qve between 「」.
    Drop(d, {text, Fixture("accepted.qve").toStdString()});
    QCOMPARE(d.dialogs->saveQuestions, 1);
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor); // the model text, imported
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY2(d.dialogs->messages[0].find("「" + Fixture("accepted.qve").toStdString() + "」") !=
                 std::string::npos,
             d.dialogs->messages[0].c_str());
}

// A model text opened with "開く" comes back as qve-import would bring it, its
// warnings in one message, with unsaved changes; "保存" proposes the text's
// name with ".qve", beside it, never the text itself.
void TestHabits::modelTextOpensAsAnImport() {
    QTemporaryDir dir;
    const std::string text = dir.filePath(QStringLiteral("model.txt")).toStdString();
    QFile source(Fixture("example.txt"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // Two variables that no chip uses: two warnings.
    bytes.replace("Val{\r\n", "Val{\r\nunused(default=1,min=0,max=2,step=0)\r\n"
                              "spare(default=1,min=0,max=2,step=0)\r\n");
    Write(text, bytes);
    // project opens example.qve the usual way; its map is what opening the text must match.
    FormDriver project;
    project.dialogs->fileAnswers.push_back(Fixture("example.qve").toStdString());
    project.Menu(QStringLiteral("orgopen"));

    FormDriver d;
    d.dialogs->fileAnswers.push_back(text);
    d.Menu(QStringLiteral("orgopen"));
    QVERIFY(d.editor().MapChip == project.editor().MapChip);
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    const std::string& warnings = d.dialogs->messages[0];
    // Both names appear in a single message, on separate lines.
    QVERIFY2(warnings.find("unused") != std::string::npos &&
                 warnings.find("spare") != std::string::npos &&
                 warnings.find('\n') != std::string::npos,
             warnings.c_str());
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
    // The expected proposal is the text's own directory and base name, with ".qve".
    const std::string proposed = dir.filePath(QStringLiteral("model.qve")).toStdString();
    d.dialogs->fileAnswers.push_back(proposed);
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.dialogs->proposedNames.back(), proposed);
    QCOMPARE(d.dialogs->ownFiles.back(), std::string()); // the text is no own file
    // Saving left the text file's bytes as they were written.
    QCOMPARE(Bytes(text), bytes);
    QCOMPARE(d.form->windowTitle(), "model.qve - " + kEditor);
}

void TestHabits::neitherReaderAcceptsTheFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("first line a number")
        << QByteArray(" .16 \r\n") << "ファイルのバージョンが違います";
    QTest::newRow("first line text")
        << QByteArray("Val{\r\nx\r\n") << "を読み込めませんでした: 2行目: ";
}

// A file that neither reader accepts gets the message of the reader whose
// first line it resembles, and the model stays.
void TestHabits::neitherReaderAcceptsTheFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The file has no extension; the expected message still follows its first line.
    const std::string path = dir.filePath(QStringLiteral("f")).toStdString();
    Write(path, bytes);
    FormDriver d;
    d.dialogs->fileAnswers.push_back(path);
    d.Menu(QStringLiteral("orgopen"));
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY2(QString::fromStdString(d.dialogs->messages[0]).contains(message),
             d.dialogs->messages[0].c_str());
    // The bare title shows no file was opened and nothing became unsaved.
    QCOMPARE(d.form->windowTitle(), kEditor);
}

// Widgets need a full application object, which QTEST_MAIN creates.
QTEST_MAIN(TestHabits)
#include "test_habits.moc"
