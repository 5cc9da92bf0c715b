// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's commands without a window: what open, save and export read
// and write, what they refuse and leave unchanged, the dialog objects' memory,
// a paste that keeps the saved file readable, and the save's own check.
#include "CommandSession.h"
#include "EditorFixture.h"
#include "MapEdits.h"
#include "Refusals.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "io/Messages.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace qve;
using namespace qvetest;

namespace {

// A file command and the dialog object that it asks.
struct FileCommand {
    void (*run)(Session&, CommonDialog&);
    CommonDialog Session::*dialog;
};
// The commands take the session's own dialog object, the one that dialog names.
const FileCommand kSave{[](Session& f, CommonDialog&) { orgsave_Click(f, f.dialogs); },
                        &Session::dialog2};
const FileCommand kOpen{[](Session& f, CommonDialog&) { orgopen_Click(f, f.dialogs); },
                        &Session::dialog2};
const FileCommand kExport{[](Session& f, CommonDialog&) { save_Click(f, f.dialogs); },
                          &Session::dialog1};

// A row's own steps on a session before the command runs.
using SessionSteps = std::function<void(Session&)>;
// The same, given a project file's name or a folder for the row's files.
using OwnSteps = std::function<void(Session&, const std::string&)>;

// Makes a write into folder fail and gives the name to write.
using WriteFailure = std::string (*)(const QString& folder);

} // namespace

Q_DECLARE_METATYPE(FileCommand)
Q_DECLARE_METATYPE(WriteFailure)
Q_DECLARE_METATYPE(SessionSteps)
Q_DECLARE_METATYPE(OwnSteps)

class TestFileCommands : public QObject {
    Q_OBJECT
  private slots:
    void dialogsOpenWithTheirSettings_data();
    void dialogsOpenWithTheirSettings();
    void saveAndExportNewEditor();
    void openReplacesTheMapOnly();
    void openThenExportGivesTheExample();
    void openRefusesAndChangesNothing_data();
    void openRefusesAndChangesNothing();
    void cancelEndsSilently_data();
    void cancelEndsSilently();
    void startNameConfirmedIsWritten_data();
    void startNameConfirmedIsWritten();
    void pastedDescendantNamesItsNewParent();
    void modelTheReaderWouldRefuseIsNotSaved();
    void fileNameIsSharedByOpenAndSave();
    void newDocumentReplacesNoExportUnasked_data();
    void newDocumentReplacesNoExportUnasked();
    void resaveWritesTheOwnFile_data();
    void resaveWritesTheOwnFile();
    void writeFailureKeepsOldBytes_data();
    void writeFailureKeepsOldBytes();
    void chipCountWarning_data();
    void chipCountWarning();
    void exportWithoutCore();
};

void TestFileCommands::dialogsOpenWithTheirSettings_data() {
    QTest::addColumn<SessionSteps>("earlier");
    QTest::addColumn<FileCommand>("command");
    QTest::addColumn<QString>("title"); // empty: the platform's own
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("openFilter"); // the Open dialog's second pattern
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("proposed");
    const SessionSteps none = [](Session&) {};
    QTest::newRow("save") << none << kSave << ""
                          << "*.qve"
                          << "*.txt"
                          << "qve"
                          << "無題.qve";
    QTest::newRow("open") << none << kOpen << ""
                          << "*.qve"
                          << "*.txt"
                          << "qve"
                          << "無題.qve";
    QTest::newRow("export") << none << kExport << "Quorvel形式で保存"
                            << "*.txt"
                            << ""
                            << "txt"
                            << "無題.txt";
    // The export of a model that has a project file proposes its name.
    QTest::newRow("export after an open")
        << SessionSteps([](Session& f) { f.Open(Fixture("example.qve").toStdString()); }) << kExport
        << "Quorvel形式で保存"
        << "*.txt"
        << ""
        << "txt" << Fixture("example.txt");
    // A name confirmed in the export dialog for this model is proposed again,
    // whatever the project's name.
    QTest::newRow("export after an export") << SessionSteps([](Session& f) {
        f.Open(Fixture("example.qve").toStdString());
        f.dialog1.FileName = "/elsewhere/own.txt"; // as a confirmed export leaves it
    }) << kExport << "Quorvel形式で保存"
                                            << "*.txt"
                                            << ""
                                            << "txt"
                                            << "/elsewhere/own.txt";
    // A new model forgets the project's name: its Save proposes the start name.
    QTest::newRow("save after an open and New") << SessionSteps([](Session& f) {
        f.Open(Fixture("example.qve").toStdString());
        New_Click(f, f.dialogs);
    }) << kSave << ""
                                                << "*.qve"
                                                << "*.txt"
                                                << "qve"
                                                << "無題.qve";
}

// The settings a file dialog opens with and the name it proposes.
void TestFileCommands::dialogsOpenWithTheirSettings() {
    QFETCH(SessionSteps, earlier);
    QFETCH(FileCommand, command);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, openFilter);
    QFETCH(QString, defaultExt);
    QFETCH(QString, proposed);
    Session f;
    earlier(f);
    QVERIFY(f.dialogs.messages.empty());
    f.dialogs.fileAnswers.push_back(std::nullopt);
    command.run(f, f.*command.dialog);
    QVERIFY(!f.dialogs.shown.empty());
    const CommonDialog& shown = f.dialogs.shown.back();
    QCOMPARE(QString::fromStdString(shown.Title), title);
    QCOMPARE(QString::fromStdString(shown.Filter), filter);
    QCOMPARE(QString::fromStdString(shown.OpenFilter), openFilter);
    QCOMPARE(QString::fromStdString(shown.DefaultExt), defaultExt);
    QCOMPARE(QString::fromStdString(shown.FileName), proposed);
}

void TestFileCommands::saveAndExportNewEditor() {
    Session f;
    QTemporaryDir dir;
    const std::string project = dir.filePath("new.qve").toStdString();
    const std::string model = dir.filePath("new.txt").toStdString();
    f.Save(project);
    f.Export(model);
    QCOMPARE(Bytes(project), Bytes(Fixture("new_editor.qve")));
    QCOMPARE(Bytes(model), Bytes(Fixture("new_editor.txt")));
    QCOMPARE(f.editor->ChipSum, int16_t{1});
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(f.dialog2.FileName, project);
    QCOMPARE(f.dialog1.FileName, model);
}

void TestFileCommands::openReplacesTheMapOnly() {
    Session f;
    Editor& e = *f.editor;
    // State that an Open must leave alone.
    Use(e, kTypeWheel, 481);
    ClickMap(e, 481); // the snapshot holds the Wheel, current
    e.FillBuffer(481);
    e.Command1_Click(kToolLink);
    e.Pick(481);
    auto undo = std::make_unique<ChipMap>(e.UndoMap());
    auto buffer = std::make_unique<ChipMap>(e.Buffer());
    f.hooks.clear();

    f.dialogs.saveAnswers.push_back(SaveAnswer::Discard);
    f.Open(Fixture("example.qve").toStdString());
    QVERIFY(f.dialogs.messages.empty());
    auto expected = std::make_unique<ChipMap>();
    ExampleMap(*expected); // markers around the core: 479 and 511, the others hold chips
    QVERIFY(e.Map() == *expected);
    QCOMPARE(e.CurChip(), kCoreCell);
    QVERIFY(e.UndoMap() == *undo);
    QVERIFY(e.Buffer() == *buffer);
    QCOMPARE(e.BufferBase(), int16_t{481});
    QCOMPARE(e.SelTool(), kToolLink);
    QCOMPARE(e.LinkFrom(), int16_t{481});
    QVERIFY(f.hooks.viewMap > 0);
    QVERIFY(f.hooks.viewInfo > 0);
}

void TestFileCommands::openThenExportGivesTheExample() {
    Session f;
    QTemporaryDir dir;
    const std::string model = dir.filePath("example.txt").toStdString();
    f.Open(Fixture("example.qve").toStdString());
    f.Export(model);
    QCOMPARE(Bytes(model), Bytes(Fixture("example.txt")));
    QCOMPARE(f.editor->ChipSum, int16_t{3});
    // Saved again, the project differs from the fixture only where markers stood
    // around a chip that is no longer current: here nowhere.
    const std::string project = dir.filePath("again.qve").toStdString();
    f.Save(project);
    QCOMPARE(Bytes(project), Bytes(Fixture("example.qve")));
    QVERIFY(f.dialogs.messages.empty());
}

void TestFileCommands::openRefusesAndChangesNothing_data() {
    AddRefusalRows();
}

void TestFileCommands::openRefusesAndChangesNothing() {
    QFETCH(int, refusal);
    QTemporaryDir dir;
    const RefusedFile refused = WriteRefusedFile(dir.path(), refusal);
    const std::string path = refused.path.toStdString();
    const std::string problem = refused.problem.toStdString();
    Session f;
    Editor& e = *f.editor;
    EditMap(
        e,
        [](ChipMap& map) {
            map[480].AddChild(481, kDirEast);
            map[481].ChipType = kTypeJet;
            map[481].Power = 12;
        },
        481);
    auto before = std::make_unique<ChipMap>(e.Map());
    f.hooks.clear();

    f.dialogs.saveAnswers.push_back(SaveAnswer::Discard);
    f.Open(path);
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    const std::string& message = f.dialogs.messages[0];
    if (problem == kVersionMismatchText) {
        QCOMPARE(message, problem); // the version message stands alone
    } else if (problem == kNotProjectFileText) {
        // Then the model text reader's line: no model text either.
        QVERIFY2(message.rfind("ファイル「" + path + "」は" + problem + "\nファイル「" + path +
                                   "」を読み込めませんでした: ",
                               0) == 0,
                 message.c_str());
    } else {
        QVERIFY2(message.find("「" + path + "」") != std::string::npos, message.c_str());
        QVERIFY2(message.find(problem) != std::string::npos, message.c_str());
        if (refused.line > 0) {
            QVERIFY2(message.find(std::to_string(refused.line) + "行目") != std::string::npos,
                     message.c_str());
        }
    }
    QVERIFY(e.Map() == *before);
    QCOMPARE(e.CurChip(), int16_t{481});
    QCOMPARE(f.hooks.viewMap, 0);
    QCOMPARE(f.hooks.viewInfo, 0);
}

void TestFileCommands::cancelEndsSilently_data() {
    QTest::addColumn<FileCommand>("command");
    const std::pair<const char*, FileCommand> commands[] = {
        {"save", kSave}, {"open", kOpen}, {"export", kExport}};
    for (const auto& [name, command] : commands) {
        QTest::addRow("%s", name) << command;
    }
}

void TestFileCommands::cancelEndsSilently() {
    QFETCH(FileCommand, command);
    Session f;
    QTemporaryDir dir;
    // A first command through each dialog, so the memory holds a real name.
    const std::string earlier = dir.filePath("earlier.qve").toStdString();
    const std::string earlierModel = dir.filePath("earlier.txt").toStdString();
    f.Save(earlier);
    f.Export(earlierModel);
    const QByteArray earlierBytes = Bytes(earlier);
    const QByteArray earlierModelBytes = Bytes(earlierModel);
    EditMap(*f.editor, [](ChipMap& map) { map[480].Angle = 77; }); // would change both files
    auto before = std::make_unique<ChipMap>(f.editor->Map());

    CommonDialog& dlg = f.*command.dialog;
    const std::string remembered = dlg.FileName;
    f.dialogs.fileAnswers.push_back(std::nullopt);
    f.dialogs.saveAnswers.push_back(SaveAnswer::Discard); // an open asks first
    command.run(f, dlg);
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(Entries(dir.path()), (QStringList{"earlier.qve", "earlier.txt"}));
    QCOMPARE(Bytes(earlier), earlierBytes);
    QCOMPARE(Bytes(earlierModel), earlierModelBytes);
    QVERIFY(f.editor->Map() == *before);
    QCOMPARE(dlg.FileName, remembered);
}

// The proposed start name confirmed as it stands ("無題.qve", "無題.txt") is a
// name the user chose: the file of that name is written, never a silent cancel.
void TestFileCommands::startNameConfirmedIsWritten_data() {
    QTest::addColumn<FileCommand>("command");
    QTest::newRow("save") << kSave;
    QTest::newRow("export") << kExport;
}

void TestFileCommands::startNameConfirmedIsWritten() {
    QFETCH(FileCommand, command);
    Session f;
    QTemporaryDir dir;
    CommonDialog& dlg = f.*command.dialog;
    const std::string named = dir.filePath(QString::fromStdString(dlg.StartName)).toStdString();
    f.dialogs.fileAnswers.push_back(named);
    command.run(f, dlg);
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(Entries(dir.path()), QStringList{QString::fromStdString(dlg.StartName)});
    QVERIFY(!Bytes(named).isEmpty());
    QCOMPARE(dlg.FileName, named);
}

// A file whose parent numbers were edited by hand (482 says its parent is 0):
// a paste of the subtree gives each pasted descendant the cell that lists it
// as its parent, so the saved file opens again.
void TestFileCommands::pastedDescendantNamesItsNewParent() {
    Session f;
    QTemporaryDir dir;
    auto file = EmptyMap();
    (*file)[480].ChipType = kTypeCore;
    Hang(*file, 480, 481, kDirEast);
    Hang(*file, 481, 482, kDirEast);
    (*file)[482].Mother = 0;
    const std::string stale = dir.filePath("stale.qve").toStdString();
    Write(stale, QByteArray::fromStdString(ProjectText(*file, kFileVersion)));
    f.Open(stale);
    QVERIFY(f.dialogs.messages.empty());
    f.editor->Command1_Click(kToolCopy);
    f.editor->Chip_Click(f.editor->MapToChip(481));
    f.editor->Command1_Click(kToolPaste);
    f.editor->Chip_Click(0); // the empty top-left view cell: map cell 320
    QCOMPARE(f.editor->Map()[320].ChipType, kTypeChip);
    QCOMPARE(f.editor->Map()[321].Mother, int16_t{320});
    const std::string saved = dir.filePath("saved.qve").toStdString();
    f.Save(saved);
    QVERIFY(f.dialogs.messages.empty());
    ReadResult back = ReadProjectFile(saved, kFileVersion);
    QVERIFY(std::holds_alternative<std::unique_ptr<ChipMap>>(back));
}

// A model the reader would refuse (here a parent number off the map, which
// only a foreign file brings) is never written over anything: the message
// names the cell, the line and the problem, and the model stays.
void TestFileCommands::modelTheReaderWouldRefuseIsNotSaved() {
    Session f;
    QTemporaryDir dir;
    const std::string target = dir.filePath("kept.qve").toStdString();
    Write(target, "old bytes\r\n");
    EditMap(*f.editor, [](ChipMap& map) {
        map[481].ChipType = kTypeChip;
        map[481].Mother = -161;
    });
    auto before = std::make_unique<ChipMap>(f.editor->Map());
    f.Save(target);
    QCOMPARE(Bytes(target), QByteArray("old bytes\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"kept.qve"});
    QVERIFY(f.editor->Map() == *before);
    QCOMPARE(f.dialogs.messages.size(), size_t(1));
    // The version line, 481 records of 32 lines without slots, then 481's type
    // and nine values: its parent's line.
    const int line = 1 + 481 * 32 + 11;
    QCOMPARE(CellOfLine(f.editor->Map(), line), 481);
    QCOMPARE(f.dialogs.messages[0],
             "このモデルは保存しても開けないため、保存しませんでした: セル481の記録(" +
                 std::to_string(line) +
                 "行目): 親チップの番号「-161」が範囲(-1～960)の外です。"
                 "モデルはそのまま残っています");
    QVERIFY(f.project.HasUnsavedChanges(f.editor->Map()));
}

void TestFileCommands::fileNameIsSharedByOpenAndSave() {
    Session f;
    QTemporaryDir dir;
    const std::string project = dir.filePath("shared.qve").toStdString();
    f.Open(Fixture("example.qve").toStdString());
    f.Save(project);
    f.Open(project);
    f.dialogs.fileAnswers.push_back(std::nullopt);
    save_Click(f, f.dialogs);
    QCOMPARE(f.dialogs.proposedNames,
             (std::vector<std::string>{"無題.qve", Fixture("example.qve").toStdString(), project,
                                       dir.filePath("shared.txt").toStdString()}));
}

// Model A exported to a.txt, then a new document: the export proposes the new
// document's name, and replacing a.txt, which it did not write for this
// document, asks first. Within one document the export's own file is
// replaced without asking.
void TestFileCommands::newDocumentReplacesNoExportUnasked_data() {
    QTest::addColumn<OwnSteps>("start");   // starts document B in the folder given
    QTest::addColumn<QString>("proposed"); // "@/NAME": NAME in that folder
    QTest::newRow("新規") << OwnSteps([](Session& f, const std::string&) {
        New_Click(f, f.dialogs);
    }) << "無題.txt";
    QTest::newRow("新規, saved as b.qve") << OwnSteps([](Session& f, const std::string& dir) {
        New_Click(f, f.dialogs);
        f.Save(dir + "/b.qve");
    }) << "@/b.txt";
    QTest::newRow("開く b.qve") << OwnSteps([](Session& f, const std::string& dir) {
        Write(dir + "/b.qve", Bytes(Fixture("new_editor.qve")));
        f.Open(dir + "/b.qve");
    }) << "@/b.txt";
    QTest::newRow("開く a model text") << OwnSteps([](Session& f, const std::string& dir) {
        Write(dir + "/m.txt", Bytes(Fixture("new_editor.txt")));
        f.Open(dir + "/m.txt");
    }) << "無題.txt";
    QTest::newRow("a recovery copy brought back") << OwnSteps([](Session& f, const std::string&) {
        auto map = std::make_unique<ChipMap>();
        CopyMap(f.editor->Map(), *map);
        RestoreModel(f, *map, kCoreCell, {});
    }) << "無題.txt";
}

void TestFileCommands::newDocumentReplacesNoExportUnasked() {
    QFETCH(OwnSteps, start);
    QFETCH(QString, proposed);
    QTemporaryDir dir;
    const std::string a = dir.filePath("a.qve").toStdString();
    const std::string aText = dir.filePath("a.txt").toStdString();
    Session f;
    f.Open(Fixture("example.qve").toStdString());
    f.Save(a);
    f.Export(aText);
    // Within A's document the export's own file asks nothing.
    f.Export(aText);
    QCOMPARE(f.dialogs.proposedNames.back(), aText);
    QCOMPARE(f.dialogs.ownFiles.back(), aText);
    QVERIFY(!AsksBeforeReplacing(f.dialogs.ownFiles.back(), aText));

    start(f, dir.path().toStdString());
    f.dialogs.fileAnswers.push_back(std::nullopt);
    save_Click(f, f.dialogs);
    const std::string expected = proposed.startsWith('@')
                                     ? dir.filePath(proposed.mid(2)).toStdString()
                                     : proposed.toStdString();
    QCOMPARE(f.dialogs.proposedNames.back(), expected);
    // a.txt is not this document's: the Save As dialog asks before replacing it.
    QCOMPARE(f.dialogs.ownFiles.back(), std::string());
    QVERIFY(AsksBeforeReplacing(f.dialogs.ownFiles.back(), aText));
    QCOMPARE(Bytes(aText), Bytes(Fixture("example.txt")));
}

void TestFileCommands::resaveWritesTheOwnFile_data() {
    // own holds the new editor's project; the steps make the model's file.
    QTest::addColumn<OwnSteps>("earlier");
    QTest::addColumn<bool>("asksForAName");
    QTest::newRow("a new model") << OwnSteps([](Session&, const std::string&) {}) << true;
    QTest::newRow("saved") << OwnSteps([](Session& f, const std::string& own) { f.Save(own); })
                           << false;
    QTest::newRow("opened") << OwnSteps([](Session& f, const std::string& own) { f.Open(own); })
                            << false;
    QTest::newRow("brought back from a recovery copy")
        << OwnSteps([](Session& f, const std::string& own) {
               auto map = std::make_unique<ChipMap>();
               CopyMap(f.editor->Map(), *map);
               RestoreModel(f, *map, kCoreCell, own);
           })
        << true;
    QTest::newRow("opened, then a model text opened")
        << OwnSteps([](Session& f, const std::string& own) {
               f.Open(own);
               const std::string text = own + ".txt";
               Write(text, Bytes(Fixture("new_editor.txt")));
               f.Open(text);
           })
        << true;
}

// "上書き保存" writes the model's own file without a dialog, through the
// save's own check and commit; a model without such a file asks for a name.
void TestFileCommands::resaveWritesTheOwnFile() {
    QFETCH(OwnSteps, earlier);
    QFETCH(bool, asksForAName);
    QTemporaryDir dir;
    const std::string own = dir.filePath("own.qve").toStdString();
    const std::string other = dir.filePath("other.qve").toStdString();
    Write(own, Bytes(Fixture("new_editor.qve")));
    Session f;
    earlier(f, own);
    EditMap(*f.editor, [](ChipMap& map) { Hang(map, kCoreCell, 481, kDirEast, kTypeWheel); });
    const size_t dialogsBefore = f.dialogs.shown.size();
    f.dialogs.fileAnswers.push_back(other);
    QVERIFY(orgresave_Click(f, f.dialogs));
    QVERIFY(f.dialogs.messages.empty());
    const std::string written = asksForAName ? other : own;
    QCOMPARE(f.dialogs.shown.size(), dialogsBefore + (asksForAName ? 1 : 0));
    QCOMPARE(f.project.Path(), written);
    QVERIFY(!f.project.HasUnsavedChanges(f.editor->Map()));
    ReadResult read = ReadProjectFile(written, f.editor->FileVersion);
    QVERIFY(std::holds_alternative<std::unique_ptr<ChipMap>>(read));
    QCOMPARE((*std::get<std::unique_ptr<ChipMap>>(read))[481].ChipType, kTypeWheel);
    if (asksForAName) {
        QCOMPARE(Bytes(own), Bytes(Fixture("new_editor.qve"))); // untouched
    }
}

void TestFileCommands::writeFailureKeepsOldBytes_data() {
    QTest::addColumn<FileCommand>("command");
    QTest::addColumn<WriteFailure>("failure");
    const WriteFailure readOnlyFolder = [](const QString& folder) {
        if (::chmod(folder.toUtf8().constData(), 0555) != 0) {
            QTest::qFail("the folder cannot be made read-only", __FILE__, __LINE__);
        }
        return (folder + "/model").toStdString();
    };
    const WriteFailure ontoFolder = [](const QString& folder) { return folder.toStdString(); };
    const std::pair<const char*, FileCommand> commands[] = {{"save", kSave}, {"export", kExport}};
    for (const auto& [name, command] : commands) {
        QTest::addRow("%s into a read-only folder", name) << command << readOnlyFolder;
        QTest::addRow("%s onto a folder", name) << command << ontoFolder;
    }
}

void TestFileCommands::writeFailureKeepsOldBytes() {
    QFETCH(FileCommand, command);
    QFETCH(WriteFailure, failure);
    Session f;
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QVERIFY(QDir().mkdir(folder));
    Write((folder + "/model").toStdString(), "old bytes\r\n");
    const std::string target = failure(folder);
    {
        ObeyPermissions obey;
        f.dialogs.fileAnswers.push_back(target);
        command.run(f, f.*command.dialog);
    }
    ::chmod(folder.toUtf8().constData(), 0755);
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    QVERIFY2(f.dialogs.messages[0].find("「" + target + "」") != std::string::npos,
             f.dialogs.messages[0].c_str());
    QCOMPARE(Bytes((folder + "/model").toStdString()), QByteArray("old bytes\r\n"));
    QCOMPARE(Entries(folder), QStringList{"model"});
}

void TestFileCommands::chipCountWarning_data() {
    QTest::addColumn<int>("chips");
    QTest::addColumn<bool>("warned");
    QTest::newRow("512 chips") << 512 << false;
    QTest::newRow("513 chips") << 513 << true;
}

void TestFileCommands::chipCountWarning() {
    QFETCH(int, chips);
    QFETCH(bool, warned);
    Session f;
    QTemporaryDir dir;
    const std::string model = dir.filePath("many.txt").toStdString();
    Write(model, "old");
    // The core with chips - 1 Frames hanging east of it in cells 0, 1, ...
    EditMap(*f.editor, [chips](ChipMap& map) {
        for (int16_t i = 0, added = 1; added < chips; ++i) {
            if (i != kCoreCell) {
                Hang(map, kCoreCell, i, kDirEast, kTypeFrame);
                ++added;
            }
        }
    });
    QByteArray seenWhileWarning;
    f.dialogs.onMessage = [&] { seenWhileWarning = Bytes(model); };
    f.Export(model);
    QCOMPARE(int(f.editor->ChipSum), chips);
    if (warned) {
        QCOMPARE(
            f.dialogs.messages,
            std::vector<std::string>{
                "チップ数が512を越えています。モデルが正常に読みこまれない可能性があります。"});
        QCOMPARE(seenWhileWarning, QByteArray("old")); // shown before the file is written
    } else {
        QVERIFY(f.dialogs.messages.empty());
    }
    const QByteArray text = Bytes(model);
    QCOMPARE(text.count("\t\tE:Frame(){\r\n"), qsizetype(chips - 1));
    QVERIFY(text.endsWith("\t}\r\n}\r\nScript {\r\n}\r\n"));
}

void TestFileCommands::exportWithoutCore() {
    Session f;
    QTemporaryDir dir;
    const std::string model = dir.filePath("model.txt").toStdString();
    Write(model, "old");
    f.editor->H_Change(1); // scrolled away, the core can be deleted
    f.editor->DelChip(kCoreCell);
    QCOMPARE(f.editor->Map()[480].ChipType, kTypeEmpty);
    f.Export(model);
    QCOMPARE(f.dialogs.messages, std::vector<std::string>{kCoreMissingText});
    QCOMPARE(Bytes(model), QByteArray("old"));
    QCOMPARE(Entries(dir.path()), QStringList{"model.txt"});
}

QTEST_APPLESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
