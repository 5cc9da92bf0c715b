// SPDX-License-Identifier: GPL-3.0-or-later
// Messages shortened for a message box: long quotes in their middle, character
// by character of UTF-8, then long lines and too many lines; short messages
// untouched.
#include "io/FittedMessage.h"

#include <QtTest>

using namespace qve;

namespace {

QString Repeat(const QString& piece, int times) {
    return piece.repeated(times);
}

} // namespace

class TestFittedMessage : public QObject {
    Q_OBJECT
  private slots:
    void fit_data();
    void fit();
};

// Each row gives a message, the text expected after fitting, and whether the result must report
// that it was shortened.
void TestFittedMessage::fit_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("shortened");
    const QString forty = Repeat("a", 40);
    QTest::newRow("short message") << "ファイル「a.qve」に書き込めませんでした"
                                   << "ファイル「a.qve」に書き込めませんでした" << false;
    QTest::newRow("a quote of 40 characters stays") << "「" + forty + "」"
                                                    << "「" + forty + "」" << false;
    // The quote holds 41 characters, 40 a's then b, so the expected text keeps the first 20 and
    // the last 19 around an ellipsis: 20 a's, then 18 a's and b.
    QTest::newRow("a quote of 41 characters: 20, …, 19")
        << "名前「" + forty + "b」です"
        << "名前「" + Repeat("a", 20) + "…" + Repeat("a", 18) + "b」です" << true;
    // Each of these 60 characters takes three bytes in UTF-8, and the cut must still give 20 of あ
    // and 19 of い.
    QTest::newRow("characters, not bytes")
        << "「" + Repeat("あ", 30) + Repeat("い", 30) + "」"
        << "「" + Repeat("あ", 20) + "…" + Repeat("い", 19) + "」" << true;
    QTest::newRow("each quote alone")
        << "「" + Repeat("x", 100) + "」と「y」と「" + Repeat("z", 50) + "」"
        << "「" + Repeat("x", 20) + "…" + Repeat("x", 19) + "」と「y」と「" + Repeat("z", 20) +
               "…" + Repeat("z", 19) + "」"
        << true;
    // The inner 「in」 stays inside the outer quote, whose 64 characters shrink to 20 x's and 19
    // y's.
    QTest::newRow("brackets inside a quote balance")
        << "「" + Repeat("x", 30) + "「in」" + Repeat("y", 30) + "」end"
        << "「" + Repeat("x", 20) + "…" + Repeat("y", 19) + "」end" << true;
    QTest::newRow("a quote that never closes")
        << "「" + Repeat("x", 100) << "「" + Repeat("x", 20) + "…" + Repeat("x", 19) << true;
    // A line without quotes keeps 80 characters before the ellipsis and 79 after it.
    QTest::newRow("a long line without quotes")
        << Repeat("w", 500) << Repeat("w", 80) + "…" + Repeat("w", 79) << true;
    // Each 「ab」 is 4 characters, so the first 80 characters are 20 pieces and the last 79 are 20
    // pieces less their first 「.
    QTest::newRow("many short quotes in one line")
        << Repeat("「ab」", 100) << Repeat("「ab」", 20) + "…" + Repeat("「ab」", 20).mid(1)
        << true;
    QTest::newRow("29 lines stay") << Repeat("l\n", 28) + "l" << Repeat("l\n", 28) + "l" << false;
    // Past 30 lines, 29 are kept and a last line holding only … replaces the rest.
    QTest::newRow("31 lines: 29 and …")
        << Repeat("l\n", 30) + "l" << Repeat("l\n", 29) + "…" << true;
    QTest::newRow("30 lines stay") << Repeat("l\n", 29) + "l" << Repeat("l\n", 29) + "l" << false;
}

void TestFittedMessage::fit() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(bool, shortened);
    // The message goes in as UTF-8 bytes, and the result is read back the same way.
    const FittedMessage fitted = FitMessage(message.toStdString());
    QCOMPARE(QString::fromStdString(fitted.text), shown);
    QCOMPARE(fitted.shortened, shortened);
}

QTEST_APPLESS_MAIN(TestFittedMessage)
#include "test_fittedmessage.moc"
