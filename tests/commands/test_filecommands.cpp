#include "../io/TestSupport.h"
#include "commands/FileCommands.h"
#include "io/Messages.h"

#include <QtTest>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

using namespace qve;
using namespace qvetest;

namespace {

// Answers the file dialogs from a script and records what was proposed and
// which messages were shown.
class ScriptedDialogs : public Dialogs {
  public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> proposed;
    std::vector<std::string> messages;
    std::function<void()> onMessage; // runs while the modal box would be open

    std::optional<std::string> ShowOpen(const CommonDialog& dlg) override { return Answer(dlg); }
    std::optional<std::string> ShowSave(const CommonDialog& dlg) override { return Answer(dlg); }
    std::optional<uint32_t> ShowColor(uint32_t) override { return std::nullopt; }
    void ShowMessage(const std::string& text) override {
        messages.push_back(text);
        if (onMessage) {
            onMessage();
        }
    }

  private:
    std::optional<std::string> Answer(const CommonDialog& dlg) {
        proposed.push_back(dlg.FileName);
        if (answers.empty()) {
            return std::nullopt;
        }
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

struct Session {
    std::unique_ptr<Editor> editor = std::make_unique<Editor>();
    CommonDialog dialog1 = MakeCommonDialog1();
    CommonDialog dialog2 = MakeCommonDialog2();
    ScriptedDialogs dialogs;
    int viewMaps = 0;
    int viewInfos = 0;
    Session() {
        editor->SetHooks({[this] { ++viewMaps; }, [this] { ++viewInfos; }, nullptr});
        editor->Form_Load();
        viewMaps = viewInfos = 0;
    }
    void Save(const std::string& path) {
        dialogs.answers.push_back(path);
        orgsave_Click(*editor, dialog2, dialogs);
    }
    void Open(const std::string& path) {
        dialogs.answers.push_back(path);
        orgopen_Click(*editor, dialog2, dialogs);
    }
    void Export(const std::string& path) {
        dialogs.answers.push_back(path);
        save_Click(*editor, dialog1, dialogs);
    }
};

bool SameMap(const ChipMap& a, const ChipMap& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
  private slots:
    void dialogObjects();
    void saveAndExportNewEditor();
    void openReplacesTheMapOnly();
    void openThenExportGivesTheExample();
    void openRefusesAndChangesNothing_data();
    void openRefusesAndChangesNothing();
    void cancelOrStartNameEndsSilently_data();
    void cancelOrStartNameEndsSilently();
    void fileNameIsSharedByOpenAndSave();
    void writeFailureKeepsOldBytes_data();
    void writeFailureKeepsOldBytes();
    void chipCountWarning_data();
    void chipCountWarning();
    void exportWithoutCore();
};

void TestFileCommands::dialogObjects() {
    const CommonDialog one = MakeCommonDialog1();
    QCOMPARE(one.Title, std::string("Quorvel形式で保存"));
    QCOMPARE(one.DefaultExt, std::string("txt"));
    QCOMPARE(one.Filter, std::string("*.txt"));
    QCOMPARE(one.FileName, std::string(".txt"));
    QCOMPARE(one.StartName, std::string(".txt"));
    QCOMPARE(one.Color, 0u);
    const CommonDialog two = MakeCommonDialog2();
    QCOMPARE(two.Title, std::string());
    QCOMPARE(two.DefaultExt, std::string("qve"));
    QCOMPARE(two.Filter, std::string("*.qve"));
    QCOMPARE(two.FileName, std::string(".qve"));
    QCOMPARE(two.StartName, std::string(".qve"));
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
    Hang(e.MapChip, kCoreCell, 481, kDirEast, kTypeWheel);
    e.CurChip = 481;
    e.SetUndo();
    e.FillBuffer(481);
    e.SelTool = kToolLink;
    e.LinkFrom = 481;
    auto undo = std::make_unique<ChipMap>(e.UndoChip);
    auto buffer = std::make_unique<ChipMap>(e.BufferChip);
    f.viewMaps = f.viewInfos = 0;

    f.Open(Fixture("example.qve"));
    QVERIFY(f.dialogs.messages.empty());
    auto expected = std::make_unique<ChipMap>();
    ExampleMap(*expected); // markers around the core: 479 and 511, the others hold chips
    QVERIFY(SameMap(e.MapChip, *expected));
    QCOMPARE(e.CurChip, kCoreCell);
    QVERIFY(SameMap(e.UndoChip, *undo));
    QVERIFY(SameMap(e.BufferChip, *buffer));
    QCOMPARE(e.BufferBase, int16_t{481});
    QCOMPARE(e.SelTool, kToolLink);
    QCOMPARE(e.LinkFrom, int16_t{481});
    QVERIFY(f.viewMaps > 0);
    QVERIFY(f.viewInfos > 0);
}

void TestFileCommands::openThenExportGivesTheExample() {
    Session f;
    QTemporaryDir dir;
    const std::string model = dir.filePath("example.txt").toStdString();
    f.Open(Fixture("example.qve"));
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
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("line"); // 0: the version message, -1: no line
    QTest::newRow("another version") << "refuse_version.qve" << 0;
    QTest::newRow("ends early") << "refuse_truncated.qve" << 15401;
    QTest::newRow("type overflows") << "refuse_type_overflow.qve" << 15398;
    QTest::newRow("type 8") << "refuse_type_8.qve" << 15398;
    QTest::newRow("negative type") << "refuse_type_negative.qve" << 15398;
    QTest::newRow("parent outside the map") << "refuse_mother.qve" << 15408;
    QTest::newRow("ChildNum below -1") << "refuse_childnum.qve" << 15409;
    QTest::newRow("key step overflows") << "refuse_key_overflow.qve" << 15410;
    QTest::newRow("child outside the map") << "refuse_child_index.qve" << 15396;
    QTest::newRow("child direction 4") << "refuse_child_direction.qve" << 15397;
    QTest::newRow("no such file") << "no_such_file.qve" << -1;
}

void TestFileCommands::openRefusesAndChangesNothing() {
    QFETCH(QString, fixture);
    QFETCH(int, line);
    Session f;
    Editor& e = *f.editor;
    e.MapChip[480].AddChild(481, kDirEast);
    e.MapChip[481].ChipType = kTypeJet;
    e.MapChip[481].Power = 12;
    e.CurChip = 481;
    auto before = std::make_unique<ChipMap>(e.MapChip);
    f.viewMaps = f.viewInfos = 0;

    const std::string path = Fixture(fixture.toUtf8().constData());
    f.Open(path);
    QCOMPARE(f.dialogs.messages.size(), size_t{1});
    const std::string& message = f.dialogs.messages[0];
    if (line == 0) {
        QCOMPARE(message, std::string("ファイルのバージョンが違います"));
    } else {
        QVERIFY2(message.find("「" + path + "」") != std::string::npos, message.c_str());
        if (line > 0) {
            QVERIFY2(message.find(std::to_string(line) + "行目") != std::string::npos,
                     message.c_str());
        }
    }
    QVERIFY(SameMap(e.MapChip, *before));
    QCOMPARE(e.CurChip, int16_t{481});
    QCOMPARE(f.viewMaps, 0);
    QCOMPARE(f.viewInfos, 0);
}

void TestFileCommands::cancelOrStartNameEndsSilently_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cancel");
    // A file dialog that answers with full paths turns the proposed start name
    // into a path in its folder.
    QTest::addColumn<bool>("inFolder");
    for (const char* command : {"save", "open", "export"}) {
        QTest::addRow("%s, cancelled", command) << QString(command) << true << false;
        QTest::addRow("%s, start name", command) << QString(command) << false << false;
        QTest::addRow("%s, start name in a folder", command) << QString(command) << false << true;
    }
}

void TestFileCommands::cancelOrStartNameEndsSilently() {
    QFETCH(QString, command);
    QFETCH(bool, cancel);
    QFETCH(bool, inFolder);
    Session f;
    QTemporaryDir dir;
    // A first command through each dialog, so the memory holds a real name.
    const std::string earlier = dir.filePath("earlier.qve").toStdString();
    const std::string earlierModel = dir.filePath("earlier.txt").toStdString();
    f.Save(earlier);
    f.Export(earlierModel);
    const QByteArray earlierBytes = Bytes(earlier);
    const QByteArray earlierModelBytes = Bytes(earlierModel);
    f.editor->MapChip[480].Angle = 77; // would change both files
    auto before = std::make_unique<ChipMap>(f.editor->MapChip);

    const bool twoDialog = command != "export";
    CommonDialog& dlg = twoDialog ? f.dialog2 : f.dialog1;
    const std::optional<std::string> answer =
        cancel     ? std::nullopt
        : inFolder ? std::optional<std::string>(
                         dir.filePath(QString::fromStdString(dlg.StartName)).toStdString())
                   : std::optional<std::string>(dlg.StartName);
    QDir::setCurrent(dir.path()); // where a bare start name would land
    f.dialogs.answers.push_back(answer);
    if (command == "save") {
        orgsave_Click(*f.editor, f.dialog2, f.dialogs);
    } else if (command == "open") {
        orgopen_Click(*f.editor, f.dialog2, f.dialogs);
    } else {
        save_Click(*f.editor, f.dialog1, f.dialogs);
    }
    QVERIFY(f.dialogs.messages.empty());
    QCOMPARE(Entries(dir.path()), (QStringList{"earlier.qve", "earlier.txt"}));
    QCOMPARE(Bytes(earlier), earlierBytes);
    QCOMPARE(Bytes(earlierModel), earlierModelBytes);
    QVERIFY(SameMap(f.editor->MapChip, *before));
    QCOMPARE(dlg.FileName, cancel ? (twoDialog ? earlier : earlierModel) : dlg.StartName);
}

void TestFileCommands::fileNameIsSharedByOpenAndSave() {
    Session f;
    QTemporaryDir dir;
    const std::string project = dir.filePath("shared.qve").toStdString();
    f.Open(Fixture("example.qve"));
    f.Save(project);
    f.Open(project);
    f.dialogs.answers.push_back(std::nullopt);
    save_Click(*f.editor, f.dialog1, f.dialogs);
    QCOMPARE(f.dialogs.proposed,
             (std::vector<std::string>{".qve", Fixture("example.qve"), project, ".txt"}));
}

void TestFileCommands::writeFailureKeepsOldBytes_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("failure");
    for (const char* command : {"save", "export"}) {
        QTest::addRow("%s into a read-only folder", command) << QString(command) << "readonly";
        QTest::addRow("%s onto a folder", command) << QString(command) << "folder";
    }
}

void TestFileCommands::writeFailureKeepsOldBytes() {
    QFETCH(QString, command);
    QFETCH(QString, failure);
    Session f;
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QVERIFY(QDir().mkdir(folder));
    std::string target = (folder + "/model").toStdString();
    WriteBytes(target, "old bytes\r\n");
    if (failure == "folder") {
        target = folder.toStdString();
    } else {
        QVERIFY(::chmod(folder.toUtf8().constData(), 0555) == 0);
    }
    {
        ObeyPermissions obey;
        command == "save" ? f.Save(target) : f.Export(target);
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
    WriteBytes(model, "old");
    // The core with chips - 1 Frames hanging east of it in cells 0, 1, ...
    for (int16_t i = 0, added = 1; added < chips; ++i) {
        if (i != kCoreCell) {
            Hang(f.editor->MapChip, kCoreCell, i, kDirEast, kTypeFrame);
            ++added;
        }
    }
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
    WriteBytes(model, "old");
    f.editor->H = 1; // scrolled away, the core can be deleted
    f.editor->DelChip(kCoreCell);
    QCOMPARE(f.editor->MapChip[480].ChipType, kTypeEmpty);
    f.Export(model);
    QCOMPARE(f.dialogs.messages, std::vector<std::string>{kCoreMissingText});
    QCOMPARE(Bytes(model), QByteArray("old"));
    QCOMPARE(Entries(dir.path()), QStringList{"model.txt"});
}

QTEST_APPLESS_MAIN(TestFileCommands)
#include "test_filecommands.moc"
