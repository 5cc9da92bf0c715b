// SPDX-License-Identifier: GPL-3.0-or-later
// How captions break into lines where the window's small buttons and labels
// have no room for them: into lines of even length, and never where the box is
// one line high. And the window's face, which must fit the rows those captions
// and the text boxes were measured for.
#include "FormDriver.h"
#include "ui/Fonts.h"
#include "ui/Form1.h"
#include "ui/PictureLabel.h"
#include "ui/Texts.h"
#include "ui/TightText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

#include <cmath>

using namespace qve;

class TestCaptions : public QObject {
    Q_OBJECT
  private slots:
    void captionBreaksIntoEvenLines_data();
    void captionBreaksIntoEvenLines();
    void searchFindsWhatEveryWidthWouldGive();
    void keptLayoutsAnswerEachRequestAsNew();
    void pictureLabelPaintsAsAPlainLabel_data();
    void pictureLabelPaintsAsAPlainLabel();
    void captionsKeepTheirGlyphsWhole();
    void numbersStandInTheMiddleOfTheirBoxes();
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
    const QFont font = WindowFont();
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int fitWidth =
        static_cast<int>(std::ceil(QFontMetricsF(font, &device).horizontalAdvance(room)));
    QStringList got;
    for (const CaptionLine& line : CaptionLines(text, font, &device, fitWidth, oneLine)) {
        got.append(line.text);
    }
    QCOMPARE(got, lines);
}

namespace {
// The even-length search done the slow way, one pixel narrower at a time: the
// lines the editor's captions must get.
QStringList EveryWidth(const QString& text, const QFont& font, QPaintDevice* device, int fitWidth) {
    auto layOut = [&](int width) {
        QStringList lines;
        QTextLayout layout(text, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return lines;
    };
    QStringList lines = layOut(fitWidth);
    for (int width = fitWidth - 1; lines.size() > 1 && width > 0; --width) {
        QStringList narrower = layOut(width);
        if (narrower.size() > lines.size()) {
            break;
        }
        lines = narrower;
    }
    return lines;
}
} // namespace

// The search skips the widths that cannot change the breaks; for every caption
// of the window, at every width up to its whole length, it ends where trying
// each width would.
void TestCaptions::searchFindsWhatEveryWidthWouldGive() {
    const QFont font = WindowFont();
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QStringList captions = {texts::kRowDefault,
                            texts::kRowMax,
                            texts::kRowMin,
                            texts::kRowStep,
                            texts::kAngle,
                            texts::kPower,
                            texts::kSetColor,
                            texts::kDefaultColor,
                            texts::kStore,
                            QStringLiteral("a b  c d"),
                            QStringLiteral("Quorvel形式で保存")};
    for (int tool = 0; tool <= 14; ++tool) {
        captions.append(texts::ToolCaption(tool));
    }
    for (int key = 0; key < 10; ++key) {
        captions.append(texts::KeyCaption(key));
    }
    for (const QString& text : captions) {
        if (text.isEmpty()) {
            continue;
        }
        const int whole =
            static_cast<int>(std::ceil(QFontMetricsF(font, &device).horizontalAdvance(text)));
        for (int fitWidth = 1; fitWidth <= whole + 2; ++fitWidth) {
            QStringList got;
            for (const CaptionLine& line : CaptionLines(text, font, &device, fitWidth, false)) {
                got.append(line.text);
            }
            QVERIFY2(got == EveryWidth(text, font, &device, fitWidth),
                     qPrintable(QStringLiteral("%1 in %2 pixels").arg(text).arg(fitWidth)));
        }
    }
}

namespace {
QStringList Texts(const QList<CaptionLine>& lines) {
    QStringList texts;
    for (const CaptionLine& line : lines) {
        texts.append(QStringLiteral("%1 %2").arg(line.text).arg(line.width));
    }
    return texts;
}
} // namespace

// The window's kept layouts give every request what a fresh layout gives, asked
// in any order and again: requests that differ only in the font's size, in the
// families after its first, in the device's resolution, the width or the line
// mode each get their own answer, and so does the font size a caption paints with.
void TestCaptions::keptLayoutsAnswerEachRequestAsNew() {
    const QFont window = WindowFont();
    QFont larger = window;
    larger.setPointSizeF(window.pointSizeF() * 2);
    QFont otherFallbacks = window;
    otherFallbacks.setFamilies({window.families().constFirst(), QStringLiteral("DejaVu Serif")});
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    QImage finer(1, 1, QImage::Format_ARGB32_Premultiplied);
    finer.setDotsPerMeterX(device.dotsPerMeterX() * 2);
    finer.setDotsPerMeterY(device.dotsPerMeterY() * 2);
    CaptionLayouts kept;
    for (int pass = 0; pass < 2; ++pass) {
        for (const QFont& chosen : {window, larger, otherFallbacks}) {
            for (QImage* on : {&device, &finer}) {
                // As a caption gets it: the font of a painter on the device.
                QPainter painter(on);
                painter.setFont(chosen);
                const QFont font = painter.font();
                QCOMPARE(kept.PixelSize(font, on), QFontInfo(font).pixelSize());
                for (const QString& text : {texts::kDefaultColor, QStringLiteral("ab cd ef")}) {
                    for (int fitWidth : {20, 40, 200}) {
                        for (bool oneLine : {false, true}) {
                            QCOMPARE(Texts(kept.Lines(text, font, on, fitWidth, oneLine)),
                                     Texts(CaptionLines(text, font, on, fitWidth, oneLine)));
                        }
                    }
                }
            }
        }
    }
}

void TestCaptions::pictureLabelPaintsAsAPlainLabel_data() {
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("the tool display")
        << QSize(32, 32) << QSize(32, 32) << int(Qt::AlignLeft | Qt::AlignVCenter) << true;
    QTest::newRow("the colour box")
        << QSize(32, 32) << QSize(32, 32) << int(Qt::AlignLeft | Qt::AlignTop) << true;
    QTest::newRow("smaller picture, centred")
        << QSize(40, 36) << QSize(20, 10) << int(Qt::AlignCenter) << true;
    QTest::newRow("larger picture, bottom right")
        << QSize(20, 20) << QSize(32, 32) << int(Qt::AlignRight | Qt::AlignBottom) << true;
    QTest::newRow("disabled") << QSize(32, 32) << QSize(32, 32)
                              << int(Qt::AlignLeft | Qt::AlignVCenter) << false;
}

// The picture label paints its picture itself; the pixels must be a plain label's.
void TestCaptions::pictureLabelPaintsAsAPlainLabel() {
    QFETCH(QSize, label);
    QFETCH(QSize, picture);
    QFETCH(int, alignment);
    QFETCH(bool, enabled);
    QImage image(picture, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.fillRect(QRect(QPoint(1, 1), picture / 2), Qt::red);
        p.fillRect(QRect(QPoint(picture.width() / 2, 0), picture / 2), QColor(0, 0, 255, 128));
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    auto shot = [&](QLabel& l) {
        l.resize(label);
        l.setAlignment(Qt::Alignment(alignment));
        l.setAutoFillBackground(true);
        l.setPixmap(pixmap);
        l.setEnabled(enabled);
        return l.grab().toImage();
    };
    QLabel plain;
    PictureLabel mine;
    QCOMPARE(shot(mine), shot(plain));
}

namespace {
// Whether a pixel is part of a glyph: darker than the window's background and
// than a text box's frame, so that only text counts.
bool Ink(const QImage& image, int x, int y, int darkest) {
    return qGray(image.pixel(x, y)) < darkest;
}

// The rows of image, from top to bottom, that hold ink between columns left and right.
QList<int> InkRows(const QImage& image, int left, int right, int darkest) {
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x <= right; ++x) {
            if (Ink(image, x, y, darkest)) {
                rows.append(y);
                break;
            }
        }
    }
    return rows;
}

QString FaceOf(const QWidget* widget) {
    return QFontInfo(widget->font()).family();
}
} // namespace

// Every caption of the window draws its glyphs whole: the tallest of them
// starts below the caption's top edge. A face whose glyphs stand taller than
// the caption's line is cut there, and crowds the caption or the frame line
// above it.
void TestCaptions::captionsKeepTheirGlyphsWhole() {
    qvetest::FormDriver d;
    d.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.form.get()));
    int checked = 0;
    for (CaptionLabel* label : d.form->findChildren<CaptionLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        const QImage shot = label->grab().toImage();
        const QList<int> rows = InkRows(shot, 0, shot.width() - 1, 200);
        QVERIFY2(!rows.isEmpty(), qPrintable(label->text()));
        QVERIFY2(
            rows.constFirst() > 0,
            qPrintable(
                QStringLiteral("%1 is cut at its top in %2").arg(label->text(), FaceOf(label))));
        ++checked;
    }
    // The row captions, the angle and power captions of both frames, the key names.
    QCOMPARE(checked, 4 + 4 + 4 + 10 + 10 + 10);
}

// A number stands in the middle of its 17-pixel text box, clear of the frame
// above and below; a face whose lines are taller than the box pushes it down
// onto the bottom of the frame.
void TestCaptions::numbersStandInTheMiddleOfTheirBoxes() {
    qvetest::FormDriver d;
    d.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.form.get()));
    const QList<QLineEdit*> boxes = d.form->findChildren<QLineEdit*>();
    QCOMPARE(boxes.size(), 8 + 20);
    for (QLineEdit* box : boxes) {
        box->setText(QStringLiteral("-30"));
        const QImage shot = box->grab().toImage();
        QCOMPARE(shot.height(), 17);
        // Inside the frame, which is one pixel wide; the darkest pixels are the digits'.
        const QList<int> rows = InkRows(shot, 3, shot.width() - 4, 100);
        QVERIFY2(!rows.isEmpty(), qPrintable(box->objectName()));
        const int above = rows.constFirst() - 1;
        const int below = shot.height() - 2 - rows.constLast();
        QVERIFY2(below >= 2 && qAbs(above - below) <= 1,
                 qPrintable(QStringLiteral("%1 in %2: %3 blank rows above the number, %4 below")
                                .arg(box->objectName(), FaceOf(box))
                                .arg(above)
                                .arg(below)));
    }
}

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
