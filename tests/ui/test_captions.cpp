// How captions break into lines where the window's small buttons and labels
// have no room for them: into lines of even length, and never where the box is
// one line high.
#include "ui/Form1.h"
#include "ui/TightText.h"

#include <QFontMetricsF>
#include <QtTest>

#include <cmath>

using namespace qve;

class TestCaptions : public QObject {
    Q_OBJECT
  private slots:
    void captionBreaksIntoEvenLines_data();
    void captionBreaksIntoEvenLines();
};

void TestCaptions::captionBreaksIntoEvenLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room"); // the caption has the width of this text
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << "コピー"
                          << "コピー" << false << QStringList{"コピー"};
    QTest::newRow("four even halves") << "切り取り"
                                      << "切り取" << false << QStringList{"切り", "取り"};
    QTest::newRow("another four") << "貼り付け"
                                  << "貼り付" << false << QStringList{"貼り", "付け"};
    QTest::newRow("six in two lines") << "デフォルト色"
                                      << "デフォルト" << false << QStringList{"デフォ", "ルト色"};
    QTest::newRow("word after ideographs") << "角度(angle)"
                                           << "角度(ang" << false << QStringList{"角度", "(angle)"};
    QTest::newRow("one line high: narrowed, not broken")
        << "パワー(power)"
        << "パワー" << true << QStringList{"パワー(power)"};
    QTest::newRow("empty") << ""
                           << "コピー" << false << QStringList{};
}

void TestCaptions::captionBreaksIntoEvenLines() {
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(bool, oneLine);
    QFETCH(QStringList, lines);
    const QFont font = Form1::WindowFont();
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int fitWidth =
        static_cast<int>(std::ceil(QFontMetricsF(font, &device).horizontalAdvance(room)));
    QStringList got;
    for (const CaptionLine& line : CaptionLines(text, font, &device, fitWidth, oneLine))
        got.append(line.text);
    QCOMPARE(got, lines);
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
