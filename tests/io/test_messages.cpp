// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the Messages module: every text that quotes a name a user gave
// escapes its control characters, and a file operation's failure is said in the
// system's words or, where the system has none, in the editor's.
#include "io/Messages.h"
#include "io/ModelText.h"
#include "io/ModelTextReader.h"
#include "io/ProgramOutput.h"
#include "io/ProjectFile.h"
#include "io/ShownText.h"

#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace qve;

Q_DECLARE_METATYPE(std::function<std::string(const std::string&)>)
Q_DECLARE_METATYPE(qve::FileResult)

class TestMessages : public QObject {
    Q_OBJECT
  private slots:
    void namesAreEscaped_data();
    void namesAreEscaped();
    void fileReasons_data();
    void fileReasons();
    void shownText_data();
    void shownText();
};

using Text = std::function<std::string(const std::string&)>;

void TestMessages::namesAreEscaped_data() {
    QTest::addColumn<Text>("text");
    const FileResult denied = FileResult::FromErrno(EACCES);
    QTest::newRow("no project file") << Text([](const std::string& name) {
        return ReadErrorText(name, ReadError::At(ReadProblem::NotProjectFile, 1, "x"));
    });
    QTest::newRow("refusal line") << Text([](const std::string& name) {
        return ReadRefusalLine(name, ReadError::At(ReadProblem::EndOfFile, 3, ""));
    });
    QTest::newRow("model text refused") << Text([](const std::string& name) {
        ImportError error;
        error.problem = ImportProblem::NoRoot;
        return ImportErrorText(name, error);
    });
    QTest::newRow("unused variable") << Text([](const std::string& name) {
        return ImportWarningText(name, ImportWarning{3, "spare", -1});
    });
    QTest::newRow("output is the input (input)")
        << Text([](const std::string& name) { return SameFileText(name, "out.qve"); });
    QTest::newRow("output is the input (output)")
        << Text([](const std::string& name) { return SameFileText("in.txt", name); });
    QTest::newRow("not written") << Text(
        [=](const std::string& name) { return WriteErrorText(name, denied); });
    QTest::newRow("unknown option") << Text([](const std::string& word) {
        return UnknownOptionText(word, "usage: qve-export PROJECT.qve [MODEL.txt]");
    });
    QTest::newRow("export note") << Text([](const std::string& name) {
        return ProjectNoteLine(name, ExportProblemText(ExportProblem::CoreMissing));
    });
}

// A name may hold a line break: the text stays one line and shows it escaped.
// It may hold the invisible characters that turn the text after them right to
// left, or break the line: they are shown, and turn or break nothing.
void TestMessages::namesAreEscaped() {
    QFETCH(Text, text);
    const std::string shown = text("my\nfile\x01.qve");
    QVERIFY2(shown.find("my\\nfile\\x01.qve") != std::string::npos, shown.c_str());
    QVERIFY2(shown.find_first_of("\n\x01") == std::string::npos, shown.c_str());

    const std::string turned = text("\u202Eevil\u2068\u2069\u2028\u200F\u061Cgpj.qve");
    QVERIFY2(turned.find("\\u202Eevil\\u2068\\u2069\\u2028\\u200F\\u061Cgpj.qve") !=
                 std::string::npos,
             turned.c_str());
    for (const char* control : {"\u202E", "\u2068", "\u2069", "\u2028", "\u200F", "\u061C"}) {
        QVERIFY2(turned.find(control) == std::string::npos, turned.c_str());
    }
    // Characters of the same first bytes that set nothing stay as they are.
    const std::string plain = text("\u2026\u2070\u2010.qve");
    QVERIFY2(plain.find("\u2026\u2070\u2010.qve") != std::string::npos, plain.c_str());
}

void TestMessages::fileReasons_data() {
    QTest::addColumn<FileResult>("failure");
    QTest::addColumn<QString>("said");
    QTest::newRow("system") << FileResult::FromErrno(ENOSPC) << QString(std::strerror(ENOSPC));
    QTest::newRow("not a plain file")
        << FileResult::Failure(FileProblem::NotRegularFile) << "通常のファイルではありません";
    QTest::newRow("read would wait")
        << FileResult::FromReadErrno(EAGAIN) << "読み込むとデータを待ち続けるファイルです";
    QTest::newRow("ACL not kept")
        << FileResult::Failure(FileProblem::AclNotKept, std::strerror(EOPNOTSUPP))
        << QString("アクセス制御リスト(ACL)を新しいファイルに引き継げません: ") +
               std::strerror(EOPNOTSUPP);
}

// The reason keeps the system's own words; the editor's words are the
// module's, and they reach every text that names a failure.
void TestMessages::fileReasons() {
    QFETCH(FileResult, failure);
    QFETCH(QString, said);
    QVERIFY(!failure.ok());
    QCOMPARE(QString::fromStdString(FileReasonText(failure)), said);
    QCOMPARE(QString::fromStdString(WriteErrorText("a.qve", failure)),
             "ファイル「a.qve」に書き込めませんでした(" + said + ")");
    QCOMPARE(QString::fromStdString(StdoutErrorText(failure)),
             "標準出力に書き込めませんでした(" + said + ")");
    QCOMPARE(QString::fromStdString(ReadErrorText("a.qve", ReadError::CannotOpenFile(failure))),
             "ファイル「a.qve」を読み込めませんでした: ファイルを開けません(" + said + ")");
    QCOMPARE(
        QString::fromStdString(ImportErrorText("a.txt", ImportError::ReadFailedAt(4, failure))),
        "ファイル「a.txt」を読み込めませんでした: 4行目: ファイルを読み込めません(" + said + ")");
}

void TestMessages::shownText_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("blanks around") << QByteArray(" \t12ab \t") << QByteArray("12ab");
    QTest::newRow("bytes beyond ASCII") << QByteArray("\xef\xbc\x91\x01x") << QByteArray("????x");
    QTest::newRow("a long line") << QByteArray(50, 'y') << QByteArray(40, 'y') + "...";
}

void TestMessages::shownText() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(ShownText(line.toStdString())), shown);
}

QTEST_APPLESS_MAIN(TestMessages)
#include "test_messages.moc"
