// SPDX-License-Identifier: GPL-3.0-or-later
// The document's "changed": every path by which the window changes the model
// or the file it belongs to makes the document say so once, after the change,
// so that what the window shows from it (the project file and the unsaved
// mark) follows without the window being told.
#include "CommandSession.h"
#include "MapEdits.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "commands/FileCommands.h"
#include "commands/PanelCommands.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <string>
#include <utility>

using namespace qve;
using namespace qvetest;

namespace {

// A step on a session; dir is a folder of its own for the files it writes.
using DocumentStep = std::function<void(Session&, const std::string& dir)>;

// What the listener found each time it heard "changed": what a caption shows.
struct Heard {
    int times = 0;
    std::string path;
    bool unsaved = false;
};

// A chip added on the attach marker north of the core, as a click adds it.
void AddChip(Session& f, const std::string& = {}) {
    f.editor->Command1_Click(kTypeChip);
    f.editor->Chip_Click(f.editor->MapToChip(kCoreCell - kMapSide));
}

void SaveInDir(Session& f, const std::string& dir) {
    f.Save(dir + "/saved.qve");
}

} // namespace

Q_DECLARE_METATYPE(DocumentStep)

class TestDocument : public QObject {
    Q_OBJECT
  private slots:
    void everyChangeIsSaidOnce_data();
    void everyChangeIsSaidOnce();
};

void TestDocument::everyChangeIsSaidOnce_data() {
    QTest::addColumn<DocumentStep>("before"); // not listened to
    QTest::addColumn<DocumentStep>("change");
    QTest::addColumn<QString>("file"); // the project file after it, in dir; empty: none
    QTest::addColumn<bool>("unsaved");

    const DocumentStep nothing = [](Session&, const std::string&) {};
    const DocumentStep addChip = [](Session& f, const std::string&) { AddChip(f); };
    QTest::newRow("click") << nothing << addChip << QString() << true;
    QTest::newRow("click that changes nothing")
        << nothing << DocumentStep([](Session& f, const std::string&) {
               f.editor->Chip_Click(f.editor->MapToChip(kCoreCell)); // selects the core
           })
        << QString() << false;
    QTest::newRow("chip info frame") << nothing << DocumentStep([](Session& f, const std::string&) {
        InfoTexts info;
        info.fill("7");
        QVERIFY(!Command2_Click(*f.editor, info, f.dialogs));
    }) << QString() << true;
    QTest::newRow("refused chip info frame")
        << nothing << DocumentStep([](Session& f, const std::string&) {
               InfoTexts info;
               info.fill("x");
               QVERIFY(Command2_Click(*f.editor, info, f.dialogs));
           })
        << QString() << false;
    QTest::newRow("key table") << nothing << DocumentStep([](Session& f, const std::string&) {
        KeyTexts steps;
        steps.fill("3");
        QVERIFY(!Command3_Click(*f.editor, steps, steps, f.dialogs));
    }) << QString() << true;
    QTest::newRow("colour") << nothing << DocumentStep([](Session& f, const std::string&) {
        f.dialogs.colourAnswers.push_back(0x123456u);
        Command4_Click(*f.editor, f.dialog1, f.dialogs);
    }) << QString() << true;
    QTest::newRow("default colour") << DocumentStep([](Session& f, const std::string&) {
        f.dialogs.colourAnswers.push_back(0x123456u);
        Command4_Click(*f.editor, f.dialog1, f.dialogs);
    }) << DocumentStep([](Session& f, const std::string&) { Command5_Click(*f.editor); })
                                    << QString() << false;
    QTest::newRow("undo") << addChip << DocumentStep([](Session& f, const std::string&) {
        f.editor->undo_Click();
    }) << QString() << false;
    QTest::newRow("save") << addChip << DocumentStep(SaveInDir) << "saved.qve" << false;
    QTest::newRow("open") << DocumentStep([](Session& f, const std::string& dir) {
        SaveInDir(f, dir);
        New_Click(f, f.dialogs);
    }) << DocumentStep([](Session& f, const std::string& dir) { f.Open(dir + "/saved.qve"); })
                          << "saved.qve" << false;
    QTest::newRow("open, saving the changes first")
        << DocumentStep([](Session& f, const std::string& dir) {
               SaveInDir(f, dir);
               AddChip(f);
               f.dialogs.saveAnswers.push_back(SaveAnswer::Save);
               f.dialogs.fileAnswers.push_back(dir + "/other.qve");
           })
        << DocumentStep([](Session& f, const std::string& dir) { f.Open(dir + "/saved.qve"); })
        << "saved.qve" << false;
    QTest::newRow("new") << DocumentStep([](Session& f, const std::string& dir) {
        AddChip(f);
        SaveInDir(f, dir);
    }) << DocumentStep([](Session& f, const std::string&) { New_Click(f, f.dialogs); })
                         << QString() << false;
    QTest::newRow("new, discarding the changes")
        << DocumentStep([](Session& f, const std::string&) {
               AddChip(f);
               f.dialogs.saveAnswers.push_back(SaveAnswer::Discard);
           })
        << DocumentStep([](Session& f, const std::string&) { New_Click(f, f.dialogs); })
        << QString() << false;
    QTest::newRow("import") << nothing << DocumentStep([](Session& f, const std::string&) {
        f.Open(Fixture("example.txt").toStdString());
    }) << QString() << true;
    QTest::newRow("restore") << nothing << DocumentStep([](Session& f, const std::string& dir) {
        auto map = std::make_unique<ChipMap>();
        CopyMap(f.editor->Map(), *map);
        RestoreModel(f, *map, kCoreCell, dir + "/left.qve");
    }) << "left.qve" << true;
    // The editor's own operations that write, called as they stand (not inside
    // a file command): each is one edit, said once.
    QTest::newRow("a map handed to the editor")
        << nothing << DocumentStep([](Session& f, const std::string&) {
               EditMap(*f.editor,
                       [](ChipMap& map) { Hang(map, kCoreCell, kCoreCell + 1, kDirEast); });
           })
        << QString() << true;
    QTest::newRow("a state brought back from the history")
        << addChip << DocumentStep([](Session& f, const std::string&) { f.RestoreFromHistory(0); })
        << QString() << false;
}

// The listener hears once for each command, after all of it: never a map
// that is new while the project is not yet, whatever the command's steps.
void TestDocument::everyChangeIsSaidOnce() {
    QFETCH(DocumentStep, before);
    QFETCH(DocumentStep, change);
    QFETCH(QString, file);
    QFETCH(bool, unsaved);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    Session f;
    before(f, folder);
    Heard heard;
    f.Listen([&f, &heard] {
        ++heard.times;
        heard.path = f.project.Path();
        heard.unsaved = f.project.HasUnsavedChanges(f.editor->Map());
    });
    change(f, folder);
    const std::string path = file.isEmpty() ? std::string() : folder + "/" + file.toStdString();
    QCOMPARE(f.project.Path(), path);
    QCOMPARE(f.project.HasUnsavedChanges(f.editor->Map()), unsaved);
    QCOMPARE(heard.times, 1);
    QCOMPARE(heard.path, path);
    QCOMPARE(heard.unsaved, unsaved);
}

QTEST_APPLESS_MAIN(TestDocument)
#include "test_document.moc"
