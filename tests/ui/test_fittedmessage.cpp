// SPDX-License-Identifier: GPL-3.0-or-later
// Messages shortened for a message box: long quotes in their middle, character
// by character of UTF-8 (a byte of no character counted as the one replacement
// character it shows as), each quote ending at the bracket its quoting added,
// then long lines and too many lines; short messages untouched, and nothing
// ever made longer.
#include "ui/FittedMessage.h"

#include <QtTest>

using namespace qve;

namespace {

QString Repeat(const QString& piece, int times) {
    return piece.repeated(times);
}

QByteArray Bytes(const char* bytes, int times) {
    return QByteArray(bytes).repeated(times);
}

// The fitted message is what the row expects, and never longer than the
// message in the characters the box shows (each byte of no character one).
void CheckFitted(const QByteArray& message, const QByteArray& shown, bool shortened) {
    const FittedMessage fitted = FitMessage(message.toStdString());
    QCOMPARE(QByteArray::fromStdString(fitted.text), shown);
    QCOMPARE(fitted.shortened, shortened);
    QVERIFY(QString::fromUtf8(shown).size() <= QString::fromUtf8(message).size());
}

} // namespace

class TestFittedMessage : public QObject {
    Q_OBJECT
  private slots:
    void fit_data();
    void fit();
    void fitBytes_data();
    void fitBytes();
};

void TestFittedMessage::fit_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("shortened");
    const QString forty = Repeat("a", 40);
    QTest::newRow("short message") << "ファイル「a.qve」に書き込めませんでした"
                                   << "ファイル「a.qve」に書き込めませんでした" << false;
    QTest::newRow("a quote of 40 characters stays") << "「" + forty + "」"
                                                    << "「" + forty + "」" << false;
    QTest::newRow("a quote of 41 characters: 20, …, 19")
        << "名前「" + forty + "b」です"
        << "名前「" + Repeat("a", 20) + "…" + Repeat("a", 18) + "b」です" << true;
    QTest::newRow("characters, not bytes")
        << "「" + Repeat("あ", 30) + Repeat("い", 30) + "」"
        << "「" + Repeat("あ", 20) + "…" + Repeat("い", 19) + "」" << true;
    QTest::newRow("each quote alone")
        << "「" + Repeat("x", 100) + "」と「y」と「" + Repeat("z", 50) + "」"
        << "「" + Repeat("x", 20) + "…" + Repeat("x", 19) + "」と「y」と「" + Repeat("z", 20) +
               "…" + Repeat("z", 19) + "」"
        << true;
    QTest::newRow("brackets inside a quote balance")
        << "「" + Repeat("x", 30) + "「in」" + Repeat("y", 30) + "」end"
        << "「" + Repeat("x", 20) + "…" + Repeat("y", 19) + "」end" << true;
    QTest::newRow("a quote that never closes")
        << "「" + Repeat("x", 100) << "「" + Repeat("x", 20) + "…" + Repeat("x", 19) << true;
    QTest::newRow("a long line without quotes")
        << Repeat("w", 500) << Repeat("w", 80) + "…" + Repeat("w", 79) << true;
    QTest::newRow("many short quotes in one line")
        << Repeat("「ab」", 100) << Repeat("「ab」", 20) + "…" + Repeat("「ab」", 20).mid(1)
        << true;
    QTest::newRow("29 lines stay") << Repeat("l\n", 28) + "l" << Repeat("l\n", 28) + "l" << false;
    QTest::newRow("31 lines: 29 and …")
        << Repeat("l\n", 30) + "l" << Repeat("l\n", 29) + "…" << true;
    QTest::newRow("30 lines stay") << Repeat("l\n", 29) + "l" << Repeat("l\n", 29) + "l" << false;

    // Japanese quotes, counted in characters, not in bytes.
    for (const int n : {14, 20, 40}) {
        QTest::addRow("%d Japanese characters stay", n) << "「" + Repeat("あ", n) + "」"
                                                        << "「" + Repeat("あ", n) + "」" << false;
    }
    QTest::newRow("41 Japanese characters: 20, …, 19")
        << "「" + Repeat("あ", 41) + "」"
        << "「" + Repeat("あ", 20) + "…" + Repeat("あ", 19) + "」" << true;
    QTest::newRow("characters beyond 16 bits count once")
        << "「" + Repeat("😀", 41) + "」"
        << "「" + Repeat("😀", 20) + "…" + Repeat("😀", 19) + "」" << true;

    // A name that holds a lone bracket: its quote ends at the quoting's 」,
    // and the words after it stay whole.
    const QString after = "に書き込めませんでした(このファイルシステムは読み込み専用です)。"
                          "変更は保存されていません。";
    QTest::newRow("a lone 「 in a name")
        << "ファイル「車「試作.qve」" + after << "ファイル「車「試作.qve」" + after << false;
    QTest::newRow("a lone 「 in a long name")
        << "ファイル「車「" + Repeat("x", 60) + ".qve」" + after
        << "ファイル「車「" + Repeat("x", 18) + "…" + Repeat("x", 15) + ".qve」" + after << true;
    QTest::newRow("a lone 」 in a name")
        << "ファイル「試作」版.qve」" + after << "ファイル「試作」版.qve」" + after << false;
    QTest::newRow("a lone 「 in the first of two quotes")
        << "「a「b」と「" + Repeat("c", 50) + "」です"
        << "「a「b」と「" + Repeat("c", 20) + "…" + Repeat("c", 19) + "」です" << true;
    QTest::newRow("a quote ends with its line")
        << "「" + Repeat("x", 30) + "\n" + Repeat("y", 30) + "」"
        << "「" + Repeat("x", 30) + "\n" + Repeat("y", 30) + "」" << false;
}

// Bytes of no character: the box shows each as one replacement character.
void TestFittedMessage::fitBytes_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<bool>("shortened");
    const QByteArray open = "「";
    const QByteArray close = "」";
    const QByteArray dots = "…";
    QTest::newRow("a name of 250 stray bytes")
        << open + Bytes("\x80", 250) + close
        << open + Bytes("\x80", 20) + dots + Bytes("\x80", 19) + close << true;
    QTest::newRow("40 stray bytes stay")
        << open + Bytes("\xff", 40) + close << open + Bytes("\xff", 40) + close << false;
    QTest::newRow("cut sequences count byte by byte")
        << open + Bytes("\xe3\x81", 30) + close
        << open + Bytes("\xe3\x81", 10) + dots + "\x81" + Bytes("\xe3\x81", 9) + close << true;
    QTest::newRow("overlong forms and surrogates count byte by byte")
        << open + Bytes("\xc0\x80\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80", 4) + close
        << open + Bytes("\xc0\x80\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80", 1) +
               "\xc0\x80\xe0\x80\x80\xed\xa0\x80" + dots + "\xed\xa0\x80\xf4\x90\x80\x80" +
               Bytes("\xc0\x80\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80", 1) + close
        << true;
    QTest::newRow("a long line of stray bytes")
        << Bytes("\xfe", 500) << Bytes("\xfe", 80) + dots + Bytes("\xfe", 79) << true;
}

void TestFittedMessage::fitBytes() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QFETCH(bool, shortened);
    CheckFitted(message, shown, shortened);
}

void TestFittedMessage::fit() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(bool, shortened);
    CheckFitted(message.toUtf8(), shown.toUtf8(), shortened);
}

QTEST_APPLESS_MAIN(TestFittedMessage)
#include "test_fittedmessage.moc"
