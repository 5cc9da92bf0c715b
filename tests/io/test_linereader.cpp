// SPDX-License-Identifier: GPL-3.0-or-later
// The line reader: line endings, the longest line it hands out and the first it
// refuses, alike from bytes in memory and from a file read piece by piece.
#include "TestSupport.h"
#include "io/FileAccess.h"
#include "io/LineReader.h"

#include <QtTest>

#include <string>
#include <string_view>

using namespace qve;
using namespace qvetest;

namespace {

// One line per entry of a LineReader run: the line, or a marker for what ended it.
QStringList ReadAll(LineReader& reader) {
    QStringList seen;
    std::string_view line;
    for (;;) {
        switch (reader.Next(line)) {
        case LineReader::Status::Line:
            seen << QString::fromStdString(std::string(line));
            continue;
        case LineReader::Status::End:
            return seen;
        case LineReader::Status::TooLong:
            seen << QString("<too long at %1>").arg(reader.LineNumber());
            return seen;
        case LineReader::Status::Failed:
            seen << "<failed>";
            return seen;
        }
    }
}

} // namespace

class TestLineReader : public QObject {
    Q_OBJECT
  private slots:
    void linesAndTheirLimit_data();
    void linesAndTheirLimit();
};

void TestLineReader::linesAndTheirLimit_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    const QByteArray longest(LineReader::kMaxLine, 'L');
    const QString longestText = QString(longest);
    QTest::newRow("CR LF and LF alike")
        << QByteArray("a\r\nb\nc\r\n") << QStringList{"a", "b", "c"};
    QTest::newRow("last line without its ending") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines count") << QByteArray("\r\n\nx\n") << QStringList{"", "", "x"};
    QTest::newRow("a line of the largest length")
        << QByteArray("a\r\n" + longest + "\r\nb") << QStringList{"a", longestText, "b"};
    QTest::newRow("one byte more is refused with its number")
        << QByteArray("a\r\nb\n" + longest + "L\r\nc\r\n")
        << QStringList{"a", "b", "<too long at 3>"};
    QTest::newRow("a huge last line without an ending")
        << QByteArray("a\n" + QByteArray(3 * LineReader::kMaxLine, 'z'))
        << QStringList{"a", "<too long at 2>"};
}

// The same lines from bytes in memory and from a file read piece by piece.
void TestLineReader::linesAndTheirLimit() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    LineReader inMemory(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    QCOMPARE(ReadAll(inMemory), lines);
    QTemporaryDir dir;
    const std::string path = dir.filePath("lines.txt").toStdString();
    Write(path, text);
    ReadOnlyFile file;
    QVERIFY(file.Open(path).ok());
    LineReader fromFile(file.Fd());
    QCOMPARE(ReadAll(fromFile), lines);
}

QTEST_APPLESS_MAIN(TestLineReader)
#include "test_linereader.moc"
