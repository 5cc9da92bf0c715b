// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing the user did is lost or silently changed: the caption tells unsaved
// changes, closing, "終了" and "開く" ask before they would go, and the recovery
// copy follows the unsaved changes.
#include "FormDriver.h"
#include "TestSupport.h"
#include "commands/Recovery.h"
#include "io/ProjectFile.h"
#include "ui/Texts.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace qve;
using namespace qvetest;

namespace {

// How a user asks for the model to go.
enum class Leave { Close, Exit, Open };

} // namespace

Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(SaveAnswer)
Q_DECLARE_METATYPE(RestoreAnswer)

class TestUnsaved : public QObject {
    Q_OBJECT
  private slots:
    void captionFollowsTheProject();
    void captionShowsTurningCharacters();
    void leavingAsksOnlyWithUnsavedChanges_data();
    void leavingAsksOnlyWithUnsavedChanges();
    void saveThatDoesNotHappenKeepsTheWindow_data();
    void saveThatDoesNotHappenKeepsTheWindow();
    void selectingAndScrollingChangeNothing();
    void saveDialogsReplaceTheUsersOwnFileWithoutAsking();
    void recoveryCopyFollowsTheUnsavedChanges();
    void leftCopyIsOfferedAtStart_data();
    void leftCopyIsOfferedAtStart();
    void restoredCopyGoesWithItsChanges_data();
    void restoredCopyGoesWithItsChanges();
    void restoreQuestionNamesTheCopy_data();
    void restoreQuestionNamesTheCopy();
    void unwritableCopyIsSaidOnceInTheWindow();
};

// The caption names the project file and marks unsaved changes; an undo back
// to the saved model leaves nothing unsaved.
void TestUnsaved::captionFollowsTheProject() {
    QTemporaryDir dir;
    FormDriver d;
    QCOMPARE(d.form->windowTitle(), kEditor);
    d.AddChip();
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
    d.Menu(QStringLiteral("undo"));
    QCOMPARE(d.form->windowTitle(), kEditor);
    d.Menu(QStringLiteral("undo")); // redone
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);

    const std::string car = dir.filePath(QStringLiteral("car.qve")).toStdString();
    d.dialogs->fileAnswers.push_back(car);
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor);
    d.Type(QStringLiteral("info_0"), QStringLiteral("45"));
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor); // typing alone stores nothing
    d.Press(QStringLiteral("Command2"));
    QCOMPARE(d.form->windowTitle(), "car.qve* - " + kEditor);
    d.Type(QStringLiteral("info_0"), QStringLiteral("0"));
    d.Press(QStringLiteral("Command2"));
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor); // stored back as saved
    d.Press(QStringLiteral("Command5"));                     // the default look it has already
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor);
    d.dialogs->colourAnswers.push_back(0x0000FF);
    d.Press(QStringLiteral("Command4"));
    QCOMPARE(d.form->windowTitle(), "car.qve* - " + kEditor);
    d.Press(QStringLiteral("Command5"));
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor);
    d.Press(QStringLiteral("Command2")); // the key table and the frame as shown
    d.Press(QStringLiteral("Command3"));
    QCOMPARE(d.form->windowTitle(), "car.qve - " + kEditor);

    // Opened: the file's name; a refused file leaves the caption as it was.
    const std::string other = dir.filePath(QStringLiteral("other.qve")).toStdString();
    QVERIFY(QFile::copy(QString::fromStdString(car), QString::fromStdString(other)));
    d.dialogs->fileAnswers.push_back(other);
    d.Menu(QStringLiteral("orgopen"));
    QCOMPARE(d.form->windowTitle(), "other.qve - " + kEditor);
    const std::string bad = dir.filePath(QStringLiteral("bad.qve")).toStdString();
    QFile badFile(QString::fromStdString(bad));
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    badFile.write("Val{\r\n");
    badFile.close();
    d.dialogs->fileAnswers.push_back(bad);
    d.Menu(QStringLiteral("orgopen"));
    QCOMPARE(d.form->windowTitle(), "other.qve - " + kEditor);
    QCOMPARE(d.dialogs->saveQuestions, 0);
}

// A file's name may hold the invisible character that turns the text after
// it right to left: the caption shows it, and nothing of the caption turns.
void TestUnsaved::captionShowsTurningCharacters() {
    QTemporaryDir dir;
    FormDriver d;
    d.AddChip();
    d.dialogs->fileAnswers.push_back(dir.filePath("\u202Egpj.qve").toStdString());
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.form->windowTitle(), "\\u202Egpj.qve - " + kEditor);
}

void TestUnsaved::leavingAsksOnlyWithUnsavedChanges_data() {
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<SaveAnswer>("answer");
    QTest::addColumn<bool>("goesOn"); // the model goes: the window closes, or the file opens
    const std::pair<const char*, Leave> ways[] = {
        {"close", Leave::Close}, {"exit", Leave::Exit}, {"open", Leave::Open}};
    for (const auto& [name, leave] : ways) {
        QTest::addRow("%s, nothing unsaved", name) << leave << false << SaveAnswer::Cancel << true;
        QTest::addRow("%s, Save", name) << leave << true << SaveAnswer::Save << true;
        QTest::addRow("%s, Discard", name) << leave << true << SaveAnswer::Discard << true;
        QTest::addRow("%s, Cancel", name) << leave << true << SaveAnswer::Cancel << false;
    }
}

// Save saves (its dialog included) then goes on, Discard goes on, Cancel
// changes nothing; without unsaved changes nothing asks.
void TestUnsaved::leavingAsksOnlyWithUnsavedChanges() {
    QFETCH(Leave, leave);
    QFETCH(bool, changed);
    QFETCH(SaveAnswer, answer);
    QFETCH(bool, goesOn);
    QTemporaryDir dir;
    const std::string saved = dir.filePath(QStringLiteral("saved.qve")).toStdString();
    const std::string opened = dir.filePath(QStringLiteral("opened.qve")).toStdString();
    {
        FormDriver other; // a file to open: the new model as saved
        other.dialogs->fileAnswers.push_back(opened);
        other.Menu(QStringLiteral("orgsave"));
    }
    FormDriver d;
    d.form->show();
    if (changed) {
        d.AddChip();
    }
    const auto before = std::make_unique<ChipMap>(d.editor().Map());
    d.dialogs->saveAnswers.push_back(answer);
    if (answer == SaveAnswer::Save) {
        d.dialogs->fileAnswers.push_back(saved);
    }
    if (leave == Leave::Open) {
        d.dialogs->fileAnswers.push_back(opened);
    }

    switch (leave) {
    case Leave::Close:
        d.form->close();
        break;
    case Leave::Exit:
        d.Menu(QStringLiteral("exit"));
        break;
    case Leave::Open:
        d.Menu(QStringLiteral("orgopen"));
        break;
    }

    QCOMPARE(d.dialogs->saveQuestions, changed ? 1 : 0);
    QCOMPARE(QFile::exists(QString::fromStdString(saved)), answer == SaveAnswer::Save);
    if (answer == SaveAnswer::Save) {
        QCOMPARE(Bytes(saved), QByteArray::fromStdString(ProjectText(*before, kFileVersion)));
    }
    if (leave == Leave::Open) {
        QVERIFY(d.form->isVisible());
        // The Open dialog opens only once the changes are saved or discarded.
        QCOMPARE(d.dialogs->proposedNames.size(),
                 size_t(goesOn ? 1 : 0) + (answer == SaveAnswer::Save ? 1 : 0));
        QCOMPARE(d.editor().Map()[481].ChipType, goesOn ? kTypeMarkerEast : int16_t{kTypeChip});
    } else {
        QCOMPARE(d.form->isVisible(), !goesOn);
        QVERIFY(d.editor().Map() == *before);
    }
}

void TestUnsaved::saveThatDoesNotHappenKeepsTheWindow_data() {
    QTest::addColumn<bool>("cancelDialog");
    QTest::newRow("the save dialog cancelled") << true;
    QTest::newRow("the save failed") << false;
}

void TestUnsaved::saveThatDoesNotHappenKeepsTheWindow() {
    QFETCH(bool, cancelDialog);
    QTemporaryDir dir;
    FormDriver d;
    d.form->show();
    d.AddChip();
    d.dialogs->saveAnswers.push_back(SaveAnswer::Save);
    // A folder cannot be replaced by a file: the write fails with a message.
    d.dialogs->fileAnswers.push_back(cancelDialog ? std::nullopt
                                                  : std::optional(dir.path().toStdString()));
    QVERIFY(!d.form->close());
    QVERIFY(d.form->isVisible());
    QCOMPARE(d.dialogs->messages.size(), size_t(cancelDialog ? 0 : 1));
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
}

// The current chip, the scroll bars and the tool are no part of the model.
void TestUnsaved::selectingAndScrollingChangeNothing() {
    QTemporaryDir dir;
    FormDriver d;
    d.AddChip();
    d.dialogs->fileAnswers.push_back(dir.filePath(QStringLiteral("m.qve")).toStdString());
    d.Menu(QStringLiteral("orgsave"));
    d.Cell(60); // the core becomes current: the markers move
    d.Palette(kToolLink);
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(14);
    QCOMPARE(d.form->windowTitle(), "m.qve - " + kEditor);
    QVERIFY(d.form->close());
    QCOMPARE(d.dialogs->saveQuestions, 0);
}

// Each Save As dialog is told which existing file it may replace without a
// question: the project file last opened or saved, and the file last exported
// to. Qt's own question guards every other file.
void TestUnsaved::saveDialogsReplaceTheUsersOwnFileWithoutAsking() {
    QTemporaryDir dir;
    const std::string project = dir.filePath(QStringLiteral("p.qve")).toStdString();
    const std::string model = dir.filePath(QStringLiteral("m.txt")).toStdString();
    FormDriver d;
    d.dialogs->fileAnswers = {project, project, model, model};
    d.Menu(QStringLiteral("orgsave"));
    d.Menu(QStringLiteral("orgsave"));
    d.Menu(QStringLiteral("save"));
    d.Menu(QStringLiteral("save"));
    QCOMPARE(d.dialogs->ownFiles, (std::vector<std::string>{"", project, "", model}));
}

// While changes are unsaved the copy holds what "保存" would write; saved, it
// is gone.
void TestUnsaved::recoveryCopyFollowsTheUnsavedChanges() {
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("state/qve/recovery")).toStdString();
    FormDriver d;
    d.form->EnableRecovery(folder);
    d.form->FlushRecovery();
    QVERIFY(d.form->recovery()->CopyPath().empty()); // nothing unsaved, nothing written
    d.AddChip();
    d.Type(QStringLiteral("info_0"), QStringLiteral("12"));
    d.Press(QStringLiteral("Command2"));
    d.form->FlushRecovery();
    const std::string copy = d.form->recovery()->CopyPath();
    QVERIFY(!copy.empty());
    QCOMPARE(Bytes(copy), QByteArray::fromStdString(ProjectText(d.editor().Map(), kFileVersion)));
    d.dialogs->fileAnswers.push_back(dir.filePath(QStringLiteral("m.qve")).toStdString());
    d.Menu(QStringLiteral("orgsave"));
    d.form->FlushRecovery();
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
    // Changed again, then discarded on closing: gone as well.
    d.AddChip();
    d.Cell(60);
    d.Palette(kTypeJet);
    d.Cell(49);
    d.form->FlushRecovery();
    QVERIFY(QFile::exists(QString::fromStdString(copy)));
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
    QVERIFY(d.form->close());
    d.form->FlushRecovery();
    QVERIFY(!QFile::exists(QString::fromStdString(copy)));
}

void TestUnsaved::leftCopyIsOfferedAtStart_data() {
    QTest::addColumn<QList<RestoreAnswer>>("answers"); // to the offer, in turn
    QTest::addColumn<QList<bool>>("removeAnswers");    // to "remove it for good?"
    QTest::addColumn<bool>("belongs");                 // the copy belongs to a project file
    using A = RestoreAnswer;
    QTest::newRow("restore, a new model") << QList<A>{A::Restore} << QList<bool>{} << false;
    QTest::newRow("restore, a project file's") << QList<A>{A::Restore} << QList<bool>{} << true;
    QTest::newRow("later") << QList<A>{A::Later} << QList<bool>{} << true;
    QTest::newRow("remove, confirmed") << QList<A>{A::Remove} << QList<bool>{true} << true;
    QTest::newRow("remove, not confirmed, later")
        << QList<A>{A::Remove, A::Later} << QList<bool>{false} << true;
    QTest::newRow("remove, not confirmed, restore")
        << QList<A>{A::Remove, A::Restore} << QList<bool>{false} << false;
}

// A copy left by an editor that ended without saving comes back, unsaved, with
// its current chip; "保存" proposes the project file it belongs to. "後で"
// keeps it, byte for byte, for the next start; only "破棄", confirmed, removes
// it.
void TestUnsaved::leftCopyIsOfferedAtStart() {
    QFETCH(QList<RestoreAnswer>, answers);
    QFETCH(QList<bool>, removeAnswers);
    QFETCH(bool, belongs);
    const bool restore = answers.back() == RestoreAnswer::Restore;
    const bool removed = answers.back() == RestoreAnswer::Remove;
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("recovery")).toStdString();
    const std::string project = dir.filePath(QStringLiteral("car.qve")).toStdString();
    std::string copy;
    auto left = std::make_unique<ChipMap>();
    {
        FormDriver ended;
        ended.form->EnableRecovery(folder);
        if (belongs) {
            ended.dialogs->fileAnswers.push_back(project);
            ended.Menu(QStringLiteral("orgsave"));
        }
        ended.AddChip();
        ended.form->FlushRecovery();
        copy = ended.form->recovery()->CopyPath();
        *left = ended.editor().Map();
    } // ends without a question: the copy stays
    QVERIFY(QFile::exists(QString::fromStdString(copy)));
    const QByteArray copyBytes = Bytes(QString::fromStdString(copy));

    FormDriver d;
    d.dialogs->restoreAnswers.assign(answers.begin(), answers.end());
    d.dialogs->removeAnswers.assign(removeAnswers.begin(), removeAnswers.end());
    d.form->EnableRecovery(folder);
    d.form->OfferRecovery();
    QCOMPARE(d.dialogs->restoreQuestions, answers.size());
    QCOMPARE(d.dialogs->removeQuestions, removeAnswers.size());
    // The offer says which copy it is: its file and its last change.
    QCOMPARE(d.dialogs->restoreOffers.back().projectPath, belongs ? project : std::string());
    QVERIFY(d.dialogs->restoreOffers.back().changed + 60 > std::time(nullptr));
    d.form->FlushRecovery();
    if (removed) {
        QVERIFY(!QFile::exists(QString::fromStdString(copy)));
        QCOMPARE(d.form->windowTitle(), kEditor);
        return;
    }
    if (!restore) {
        // Left for later: the window starts new, and the next start offers
        // the same copy, as it was.
        QCOMPARE(d.form->windowTitle(), kEditor);
        QCOMPARE(Bytes(QString::fromStdString(copy)), copyBytes);
        FormDriver next;
        next.form->EnableRecovery(folder);
        next.form->OfferRecovery();
        QCOMPARE(next.dialogs->restoreQuestions, 1);
        QVERIFY(next.editor().Map() == *left);
        return;
    }
    QVERIFY(d.editor().Map() == *left); // markers around the chip that was current
    QCOMPARE(d.editor().CurChip(), int16_t{481});
    QCOMPARE(d.form->windowTitle(), (belongs ? "car.qve* - " : "無題* - ") + kEditor);
    QVERIFY(QFile::exists(QString::fromStdString(copy))); // still unsaved
    d.dialogs->fileAnswers.push_back(std::nullopt);
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.dialogs->proposedNames.back(), belongs ? project : std::string("無題.qve"));
    // Proposed, but not yet the user's own file of this run: replacing it asks.
    QCOMPARE(d.dialogs->ownFiles.back(), std::string());
    if (belongs) {
        d.dialogs->fileAnswers.push_back(project);
        d.Menu(QStringLiteral("orgsave"));
        d.dialogs->fileAnswers.push_back(std::nullopt);
        d.Menu(QStringLiteral("orgsave"));
        QCOMPARE(d.dialogs->ownFiles.back(), project); // saved in this run: its own
    }

    // A second start meanwhile is offered nothing: this editor lives.
    FormDriver second;
    second.form->EnableRecovery(folder);
    second.form->OfferRecovery();
    QCOMPARE(second.dialogs->restoreQuestions, 0);
}

// A restored copy goes as soon as its changes are saved or discarded, also
// right after the restore, and the next start offers nothing.
void TestUnsaved::restoredCopyGoesWithItsChanges_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("discarded on closing") << false;
    QTest::newRow("saved") << true;
}

void TestUnsaved::restoredCopyGoesWithItsChanges() {
    QFETCH(bool, save);
    QTemporaryDir dir;
    const std::string folder = dir.filePath(QStringLiteral("recovery")).toStdString();
    {
        FormDriver ended;
        ended.form->EnableRecovery(folder);
        ended.AddChip();
        ended.form->FlushRecovery();
    } // ends without a question: the copy stays
    {
        FormDriver d;
        d.form->EnableRecovery(folder);
        d.form->OfferRecovery();
        QCOMPARE(d.dialogs->restoreQuestions, 1);
        if (save) {
            d.dialogs->fileAnswers.push_back(dir.filePath(QStringLiteral("m.qve")).toStdString());
            d.Menu(QStringLiteral("orgsave"));
            QCOMPARE(d.form->windowTitle(), "m.qve - " + kEditor);
        } else {
            d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
            QVERIFY(d.form->close());
        }
        d.form->FlushRecovery();
    }
    QVERIFY(Entries(QString::fromStdString(folder)).isEmpty());
    FormDriver next;
    next.form->EnableRecovery(folder);
    next.form->OfferRecovery();
    QCOMPARE(next.dialogs->restoreQuestions, 0);
}

void TestUnsaved::restoreQuestionNamesTheCopy_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("a project file") << QByteArray("/home/u/car.qve") << "「/home/u/car.qve」";
    QTest::newRow("no file") << QByteArray() << "無題";
    // The name stays on its line.
    QTest::newRow("a line break in the name")
        << QByteArray("/home/u/a\nb.qve") << "「/home/u/a\\nb.qve」";
}

// The question's first line stays as it is; the second tells the copies
// apart: the file and the local time of the last change.
void TestUnsaved::restoreQuestionNamesTheCopy() {
    QFETCH(QByteArray, path);
    QFETCH(QString, name);
    const std::time_t changed = 1765650000;
    std::tm local{};
    localtime_r(&changed, &local);
    char when[32];
    QVERIFY(std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local) > 0);
    QCOMPARE(texts::RestoreQuestionText(path.toStdString(), changed),
             QStringLiteral("前回保存されずに終わった編集内容があります。復元しますか?\n") + name +
                 QStringLiteral("(最後の変更: ") + QString::fromLatin1(when) + ")");
}

// A copy that cannot be written is said in the window once a run, and the
// editing goes on.
void TestUnsaved::unwritableCopyIsSaidOnceInTheWindow() {
    QTemporaryDir dir;
    const std::string blocker = dir.filePath(QStringLiteral("home")).toStdString();
    Write(blocker, "x"); // the state home is a plain file
    FormDriver d;
    d.form->EnableRecovery(blocker + "/qve/recovery");
    d.AddChip();
    d.form->FlushRecovery();
    QTRY_COMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY2(d.dialogs->messages[0].find("失われます") != std::string::npos,
             d.dialogs->messages[0].c_str());
    d.Cell(60);
    d.Palette(kTypeJet);
    d.Cell(49);
    d.form->FlushRecovery();
    QCoreApplication::processEvents();
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QCOMPARE(d.form->windowTitle(), "無題* - " + kEditor);
}

QTEST_MAIN(TestUnsaved)
#include "test_unsaved.moc"
