// SPDX-License-Identifier: GPL-3.0-or-later
// Typing the panel holds that no "設定" stored is never dropped without a
// word: its box is marked, and says so to a screen reader, until its frame is
// stored or refilled; leaving the model asks about it in the question about
// unsaved changes, naming the boxes; a save or an export asks whether to
// store it first.
#include "FormDriver.h"
#include "TestSupport.h"
#include "io/ProjectFile.h"
#include "ui/Texts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace qve;
using namespace qvetest;

namespace {

// How a row ends the typing in box info_1 (maximum angle) of the chip east
// of the core.
using Ending = std::function<void(FormDriver&)>;

// How a user asks for the model to go.
enum class Leave { Close, Exit, New, Open, Dropped };

// The maximum angle of cell 481 in the project file at path.
double SavedMaxAngle(const std::string& path) {
    ReadResult read = ReadProjectFile(path, 0.15);
    if (!std::holds_alternative<std::unique_ptr<ChipMap>>(read)) {
        return -1;
    }
    return (*std::get<std::unique_ptr<ChipMap>>(read))[481].MaxAngle;
}

// The box's background and what a screen reader hears of it.
struct Look {
    QColor base;
    QString description;
};
Look LookOf(const FormDriver& d, const QString& box) {
    const auto* edit = d.Find<QLineEdit>(box);
    return {edit->palette().color(QPalette::Base), edit->accessibleDescription()};
}

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(SaveAnswer)
Q_DECLARE_METATYPE(StoreAnswer)

class TestUnstoredTyping : public QObject {
    Q_OBJECT
  private slots:
    void boxMarksTypingNotStored_data();
    void boxMarksTypingNotStored();
    void leavingAsksAboutTyping_data();
    void leavingAsksAboutTyping();
    void savingAsksToStoreFirst_data();
    void savingAsksToStoreFirst();
    void typingThatCannotBeStoredKeepsTheModel();
};

void TestUnstoredTyping::boxMarksTypingNotStored_data() {
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("marked"); // afterwards
    QTest::newRow("stored with 設定")
        << Ending([](FormDriver& d) { d.Press(QStringLiteral("Command2")); }) << false;
    QTest::newRow("stored with Enter") << Ending([](FormDriver& d) {
        QTest::keyClick(d.Find<QLineEdit>(QStringLiteral("info_1")), Qt::Key_Return);
    }) << false;
    QTest::newRow("the other frame stored")
        << Ending([](FormDriver& d) { d.Press(QStringLiteral("Command3")); }) << true;
    QTest::newRow("refilled by selecting a chip") << Ending([](FormDriver& d) {
        d.Cell(60); // the core
    }) << false;
    QTest::newRow("typed back to the stored value")
        << Ending([](FormDriver& d) { d.Type(QStringLiteral("info_1"), QStringLiteral("0")); })
        << false;
    QTest::newRow("refused: no number") << Ending([](FormDriver& d) {
        d.Type(QStringLiteral("info_1"), QStringLiteral("4x"));
        d.Press(QStringLiteral("Command2"));
    }) << true;
}

// The mark shows exactly while the box holds a text other than the stored
// value's; an untouched box looks as it always did.
void TestUnstoredTyping::boxMarksTypingNotStored() {
    QFETCH(Ending, ending);
    QFETCH(bool, marked);
    FormDriver d;
    d.ShowActive();
    d.AddChip();
    const Look plain = LookOf(d, QStringLiteral("info_2"));
    QCOMPARE(LookOf(d, QStringLiteral("info_1")).base, plain.base);
    QCOMPARE(plain.description, QString());
    d.Type(QStringLiteral("info_1"), QStringLiteral("42"));
    const Look typed = LookOf(d, QStringLiteral("info_1"));
    QVERIFY(typed.base != plain.base);
    QCOMPARE(typed.description, texts::kUnstoredBox);
    QCOMPARE(LookOf(d, QStringLiteral("info_2")).base, plain.base); // only the typed box

    ending(d);
    const Look after = LookOf(d, QStringLiteral("info_1"));
    QCOMPARE(after.base != plain.base, marked);
    QCOMPARE(after.description, marked ? texts::kUnstoredBox : QString());
}

void TestUnstoredTyping::leavingAsksAboutTyping_data() {
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("unsaved"); // changes no file holds besides the typing
    QTest::addColumn<SaveAnswer>("answer");
    const std::pair<const char*, Leave> leaves[] = {{"close", Leave::Close},
                                                    {"終了", Leave::Exit},
                                                    {"新規", Leave::New},
                                                    {"開く", Leave::Open},
                                                    {"a dropped file", Leave::Dropped}};
    const std::pair<const char*, SaveAnswer> answers[] = {{"Save", SaveAnswer::Save},
                                                          {"Discard", SaveAnswer::Discard},
                                                          {"Cancel", SaveAnswer::Cancel}};
    for (const auto& [leaveName, leave] : leaves) {
        for (const auto& [answerName, answer] : answers) {
            QTest::addRow("%s, typing alone, %s", leaveName, answerName)
                << leave << false << answer;
        }
    }
    QTest::newRow("close, typing and changes, Save") << Leave::Close << true << SaveAnswer::Save;
    QTest::newRow("close, typing and changes, Cancel")
        << Leave::Close << true << SaveAnswer::Cancel;
}

// The model saved, typing "42" as the chip's maximum angle, then leaving:
// one question names the box; Save stores the typing and saves it, Discard
// leaves without it, Cancel keeps the window, the model and the typing.
void TestUnstoredTyping::leavingAsksAboutTyping() {
    QFETCH(Leave, leave);
    QFETCH(bool, unsaved);
    QFETCH(SaveAnswer, answer);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("own.qve")).toStdString();
    FormDriver d;
    d.form->show();
    d.AddChip();
    d.dialogs->fileAnswers.push_back(path);
    d.Menu(QStringLiteral("orgsave"));
    if (unsaved) {
        d.Type(QStringLiteral("info_0"), QStringLiteral("10"));
        d.Press(QStringLiteral("Command2"));
    }
    d.Type(QStringLiteral("info_1"), QStringLiteral("42"));

    d.dialogs->saveAnswers.push_back(answer);
    if (answer == SaveAnswer::Save) {
        d.dialogs->fileAnswers.push_back(path); // the Save's own dialog
    }
    const std::string opened = Fixture("example.qve").toStdString();
    d.dialogs->fileAnswers.push_back(opened); // the Open dialog, after it
    bool left = true;
    switch (leave) {
    case Leave::Close:
        left = d.form->close();
        break;
    case Leave::Exit:
        d.Menu(QStringLiteral("exit"));
        left = !d.form->isVisible();
        break;
    case Leave::New:
        d.Menu(QStringLiteral("orgnew"));
        left = d.Chip(481).ChipType == kTypeMarkerEast;
        break;
    case Leave::Open:
        d.Menu(QStringLiteral("orgopen"));
        left = d.form->project().Path() == opened;
        break;
    case Leave::Dropped:
        d.form->OpenProject(opened);
        left = d.form->project().Path() == opened;
        break;
    }
    QCOMPARE(d.dialogs->saveQuestions, 1);
    const LeavingQuestion& asked = d.dialogs->leavingQuestions.front();
    QCOMPARE(asked.unsaved, unsaved);
    QCOMPARE(asked.unstoredBoxes, std::vector<std::string>{"最大(max) 角度(angle)"});
    QVERIFY(d.dialogs->messages.empty());
    QCOMPARE(left, answer != SaveAnswer::Cancel);
    QCOMPARE(SavedMaxAngle(path), answer == SaveAnswer::Save ? 42.0 : 0.0);
    if (answer == SaveAnswer::Cancel) {
        QCOMPARE(d.Text(QStringLiteral("info_1")), QStringLiteral("42"));
        QCOMPARE(d.Chip(481).MaxAngle, 0.0);
    }
}

void TestUnstoredTyping::savingAsksToStoreFirst_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<StoreAnswer>("answer");
    const char* items[] = {"orgresave", "orgsave", "save"};
    const std::pair<const char*, StoreAnswer> answers[] = {{"store first", StoreAnswer::Store},
                                                           {"without it", StoreAnswer::Skip},
                                                           {"Cancel", StoreAnswer::Cancel}};
    for (const char* item : items) {
        for (const auto& [answerName, answer] : answers) {
            QTest::addRow("%s, %s", item, answerName) << QString::fromLatin1(item) << answer;
        }
    }
}

// "上書き保存", "保存" and the export, with typing not stored: asked first;
// stored, the file holds it; left out, the file holds the chip as it is and
// the box keeps the typing, marked; cancelled, nothing is written.
void TestUnstoredTyping::savingAsksToStoreFirst() {
    QFETCH(QString, item);
    QFETCH(StoreAnswer, answer);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("own.qve")).toStdString();
    const std::string text = dir.filePath(QStringLiteral("own.txt")).toStdString();
    FormDriver d;
    d.AddChip();
    d.dialogs->fileAnswers.push_back(path);
    d.Menu(QStringLiteral("orgsave"));
    const QByteArray before = Bytes(path);
    d.Type(QStringLiteral("info_1"), QStringLiteral("42"));

    d.dialogs->storeAnswers.push_back(answer);
    d.dialogs->fileAnswers.push_back(item == "save" ? text : path);
    d.Menu(item);
    QCOMPARE(d.dialogs->storeQuestions.size(), size_t(1));
    QCOMPARE(d.dialogs->storeQuestions.front(), std::vector<std::string>{"最大(max) 角度(angle)"});
    const bool stored = answer == StoreAnswer::Store;
    QCOMPARE(d.Chip(481).MaxAngle, stored ? 42.0 : 0.0);
    QCOMPARE(d.Text(QStringLiteral("info_1")), QStringLiteral("42"));
    QCOMPARE(LookOf(d, QStringLiteral("info_1")).description,
             stored ? QString() : texts::kUnstoredBox);
    if (answer == StoreAnswer::Cancel) {
        QCOMPARE(Bytes(path), before);
        QVERIFY(!QFile::exists(QString::fromStdString(text)));
        return;
    }
    if (item == "save") {
        QCOMPARE(Bytes(text).contains("max=42"), stored);
    } else {
        QCOMPARE(SavedMaxAngle(path), stored ? 42.0 : 0.0);
    }
}

// Save in the question with typing that is no number: the store is refused
// and said, nothing is saved, and the window stays with the typing.
void TestUnstoredTyping::typingThatCannotBeStoredKeepsTheModel() {
    FormDriver d;
    d.AddChip();
    d.Type(QStringLiteral("info_1"), QStringLiteral("4x"));
    d.dialogs->saveAnswers.push_back(SaveAnswer::Save);
    QVERIFY(!d.form->close());
    QCOMPARE(d.dialogs->saveQuestions, 1);
    QCOMPARE(d.dialogs->messages.size(), size_t(1));
    QVERIFY(d.dialogs->shown.empty()); // no Save dialog
    QCOMPARE(d.Text(QStringLiteral("info_1")), QStringLiteral("4x"));
}

QTEST_MAIN(TestUnstoredTyping)
#include "test_unstoredtyping.moc"
