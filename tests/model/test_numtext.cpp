// SPDX-License-Identifier: GPL-3.0-or-later
// Number and text conversions, and their independence from the process locale.
#include "model/NumText.h"

#include <QtTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>

using namespace qve;

namespace {
// A locale whose decimal point is a comma, built in place so that the test does
// not depend on which locales the machine has generated.
struct CommaPunct : std::numpunct<char> {
    // The comma is the decimal point, the dot separates thousands, and the digits are grouped in
    // threes, so any conversion that followed the global C++ locale would write 1234.5 as
    // "1.234,5" instead of the expected text.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

// Each private slot is one test. A slot whose name ends in _data fills the rows that the slot of
// the same name without that suffix reads through QFETCH.
class TestNumText : public QObject {
    Q_OBJECT
  private:
    // Each row gives a value, its NumText text and its PrintNum text. Values are rounded to 15
    // significant digits. Exponent form starts at 1E+15 and below 0.0001, and the exponent always
    // has at least two digits. PrintNum puts a blank where a plus sign would be, drops the zero
    // before the point and adds a blank after.
    void conversionsTable() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("num");
        QTest::addColumn<QString>("print");
        QTest::newRow("zero") << 0.0 << "0"
                              << " 0 ";
        // Negative zero loses its sign in both forms.
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << " 0 ";
        QTest::newRow("0.15") << 0.15 << "0.15"
                              << " .15 ";
        QTest::newRow("-0.5") << -0.5 << "-0.5"
                              << "-.5 ";
        QTest::newRow("30") << 30.0 << "30"
                            << " 30 ";
        QTest::newRow("-45") << -45.0 << "-45"
                             << "-45 ";
        QTest::newRow("2.5") << 2.5 << "2.5"
                             << " 2.5 ";
        QTest::newRow("-1") << -1.0 << "-1"
                            << "-1 ";
        // The sum is stored as 0.30000000000000004, and rounding to 15 digits gives back 0.3.
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3"
                                 << " .3 ";
        // The endless digits stop at 15 significant ones: 0.333333333333333.
        QTest::newRow("one third") << 1.0 / 3 << "0.333333333333333"
                                   << " .333333333333333 ";
        QTest::newRow("1e15") << 1e15 << "1E+15"
                              << " 1E+15 ";
        QTest::newRow("15 digits") << 999999999999999.0 << "999999999999999"
                                   << " 999999999999999 ";
        // This value has 16 significant digits. Rounding to 15 carries all the way up to
        // 1000000000000000, which then reaches the exponent form.
        QTest::newRow("rounds up to 1E+15") << 999999999999999.9 << "1E+15"
                                            << " 1E+15 ";
        QTest::newRow("-1.5e20") << -1.5e20 << "-1.5E+20"
                                 << "-1.5E+20 ";
        QTest::newRow("1e300") << 1e300 << "1E+300"
                               << " 1E+300 ";
        // 1234567.891234567 keeps 7 + 8 = 15 digits, and the dropped 7 rounds ...456 up to ...457.
        QTest::newRow("16 significant digits") << 1234567.891234567 << "1234567.89123457"
                                               << " 1234567.89123457 ";
        QTest::newRow("pure blue") << 16711680.0 << "16711680"
                                   << " 16711680 ";
        QTest::newRow("0.0001 plain") << 0.0001 << "0.0001"
                                      << " .0001 ";
        // 0.00001 is below the 0.0001 limit, so it is written as 1E-05, with the exponent padded
        // to two digits.
        QTest::newRow("small exponent") << 0.00001 << "1E-05"
                                        << " 1E-05 ";
        QTest::newRow("small negative") << -2.5e-7 << "-2.5E-07"
                                        << "-2.5E-07 ";
        QTest::newRow("tiny") << 1e-300 << "1E-300"
                              << " 1E-300 ";
        // Subnormal values get 15 significant digits like every other value,
        // not the shortest text that happens to read back.
        QTest::newRow("smallest subnormal") << 4.9406564584124654e-324 << "4.94065645841247E-324"
                                            << " 4.94065645841247E-324 ";
        // Rounding to 15 digits gives 2.22507385850720, and the trailing zero is then dropped.
        QTest::newRow("negative subnormal") << -2.2250738585072009e-308 << "-2.2250738585072E-308"
                                            << "-2.2250738585072E-308 ";
    }
  private slots:
    // The round trip test uses the same rows as the conversion test.
    void numTextAndPrintNum_data() { conversionsTable(); }
    // Besides the two texts, the test parses PrintNum's text back and writes it again with
    // NumText. Rounding to 15 digits must not move a value to a different 15-digit text.
    void numTextAndPrintNum() {
        QFETCH(double, value);
        QFETCH(QString, num);
        QFETCH(QString, print);
        QCOMPARE(QString::fromStdString(NumText(value)), num);
        QCOMPARE(QString::fromStdString(PrintNum(value)), print);
        // what the project file writes reads back as the same 15 digits
        QCOMPARE(QString::fromStdString(NumText(ParseNum(PrintNum(value)))), num);
    }

    // Whatever path the conversion takes, the text holds the value rounded to 15
    // significant digits, as a fixed-precision conversion gives it.
    void numTextIsTheValueRoundedTo15Digits() {
        // The fixed seed makes every run draw the same 20000 values, so a failure can be repeated.
        std::mt19937_64 rng(15);
        std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
        // The exponents give magnitudes from about 1e-12 to about 1e21, which covers both the
        // plain and the exponent forms.
        std::uniform_int_distribution<int> exponent(-12, 20);
        for (int i = 0; i < 20000; ++i) {
            double v = mantissa(rng) * std::pow(10.0, exponent(rng));
            if (i % 3 == 0) {
                // Rounding every third value to three decimals produces short texts such as 2.5,
                // which are the common case.
                v = std::round(v * 1000) / 1000; // few digits, the usual case
            }
            char buf[64];
            // Scientific notation with 14 digits after the point gives 15 significant digits.
            // std::to_chars ignores the locale, which makes it a fixed reference.
            auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
            double rounded = 0;
            // Reading the reference text back gives the double nearest the 15-digit decimal.
            // Comparing doubles rather than texts lets NumText use a different layout, such as a
            // plain number instead of exponent form.
            std::from_chars(buf, res.ptr, rounded);
            const std::string text = NumText(v);
            // NumText and PrintNum must each read back to the same rounded double.
            if (ParseNum(text) != rounded || ParseNum(PrintNum(v)) != rounded) {
                QFAIL(qPrintable(QString("%1 gave %2").arg(v, 0, 'g', 17).arg(text.c_str())));
            }
        }
    }

    // -32768 is the lowest 16-bit value, and it must keep every digit and its sign.
    void intText() {
        QCOMPARE(IntText(480), std::string("480"));
        QCOMPARE(IntText(-1), std::string("-1"));
        QCOMPARE(IntText(0), std::string("0"));
        QCOMPARE(IntText(-32768), std::string("-32768"));
        // A 16-bit integer prints exactly as the same value given as a double.
        QCOMPARE(PrintNum(int16_t{-1}), PrintNum(-1.0));
    }

    // ParseNum is lenient. It skips blanks, tabs and line feeds anywhere, even between digits or
    // after the sign. It stops at the first character it cannot use and returns 0 when no digits
    // are read. It accepts d as an exponent letter, and &H and &O prefixes. Four hex digits, or
    // six octal ones, read as a signed 16-bit value, while eight hex digits read as a signed
    // 32-bit value. Overflow clamps to the largest finite double.
    void parseNum_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The blank is skipped, -12.5 is read, the exponent 1 scales it to -125, and reading stops
        // at x.
        QTest::newRow("spaced exponent and letters") << " -12.5e1xyz" << -125.0;
        QTest::newRow("project number") << " .15 " << 0.15;
        QTest::newRow("0.150") << "0.150" << 0.15;
        QTest::newRow("blank inside digits") << "1 2" << 12.0;
        QTest::newRow("tabs and line feeds") << "\t-\n3\t" << -3.0;
        QTest::newRow("second point stops") << "3.5.2" << 3.5;
        QTest::newRow("letters after digits") << "12abc" << 12.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("word") << "abc" << 0.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("leading point") << "-.5" << -0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("D exponent") << "2d3" << 2000.0;
        QTest::newRow("lower e negative") << "25e-1" << 2.5;
        // An exponent letter with no digits after it is ignored, and the mantissa read so far
        // stays.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7e+x" << 7.0;
        // FFFF is 65535, and read as a signed 16-bit value it is -1. &H10000 needs more than four
        // digits and keeps its value of 65536.
        QTest::newRow("hex 16 bit") << "&HFFFF" << -1.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        QTest::newRow("hex 32 bit") << "&H10000" << 65536.0;
        QTest::newRow("hex 8 digits") << "&HFFFFFFFF" << -1.0;
        QTest::newRow("hex stops at non digit") << "&H1G" << 1.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // Octal 177777 is 65535, which also reads as -1.
        QTest::newRow("octal 16 bit") << "&O177777" << -1.0;
        QTest::newRow("ampersand alone") << "&" << 0.0;
        // Overflow clamps to the largest finite double with the number's sign, even when the
        // exponent digits exceed any integer. Underflow gives 0.
        QTest::newRow("beyond double range") << "1e999" << 1.7976931348623157e308;
        QTest::newRow("below double range") << "1e-999" << 0.0;
        QTest::newRow("huge exponent digits") << "-1e99999999999999" << -1.7976931348623157e308;
    }
    void parseNum() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The QString is converted to UTF-8 bytes, which is what ParseNum reads.
        QCOMPARE(ParseNum(text.toStdString()), value);
    }

    // What a person may type into a panel box: one number, or nothing.
    void parseTypedNum_data() {
        // ParseTypedNum is strict. The whole text must be one number, with blanks allowed only
        // around it, and ideographic spaces count as blanks. Full-width digits, signs, point and e
        // are accepted, and so is the U+2212 minus. Empty or blank text reads as 0 and succeeds.
        // Anything else fails, including the hex forms, a d exponent and a decimal comma.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("negative fraction") << "-0.5" << true << -0.5;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("exponent with sign") << "2.5E-1" << true << 0.25;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("plus sign") << "+7" << true << 7.0;
        QTest::newRow("blanks around") << " \t-30 " << true << -30.0;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("blank") << "  " << true << 0.0;
        QTest::newRow("full-width minus and digits") << "－３０" << true << -30.0;
        QTest::newRow("full-width point") << "１２．５" << true << 12.5;
        QTest::newRow("full-width plus and exponent") << "＋１ｅ３" << true << 1000.0;
        QTest::newRow("minus sign U+2212") << "−5" << true << -5.0;
        QTest::newRow("ideographic spaces around") << "　７　" << true << 7.0;
        // Text typed after a 0 that is already shown is rejected as a whole rather than read as 0.
        QTest::newRow("typed after the shown 0") << "0-30" << false << 0.0;
        QTest::newRow("letters after digits") << "12abc" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("decimal comma") << "1,5" << false << 0.0;
        QTest::newRow("hex prefix") << "0x10" << false << 0.0;
        QTest::newRow("hex ampersand") << "&H10" << false << 0.0;
        QTest::newRow("unit") << "30度" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("exponent without digits") << "7e" << false << 0.0;
        QTest::newRow("D exponent") << "2d3" << false << 0.0;
        QTest::newRow("two signs") << "--5" << false << 0.0;
        QTest::newRow("full-width letter") << "１２ａ" << false << 0.0;
    }
    void parseTypedNum() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const TypedNum read = ParseTypedNum(text.toStdString());
        // A TypedNum converts to true on success. On failure the problem must be NotANumber, and
        // the value is not checked.
        QCOMPARE(bool(read), ok);
        if (ok) {
            QCOMPARE(read.value, value);
        } else {
            QCOMPARE(read.problem, TypedNumProblem::NotANumber);
        }
    }

    // A number a double cannot hold has no value rather than the nearest one a
    // double has; what a double holds, however close to the edge, keeps its value.
    void parseTypedNumRange_data() {
        // Unlike ParseNum, a number outside the range of a double is not clamped. The problem is
        // OutOfRange and the value is 0. A nonzero number that rounds to zero counts as out of
        // range, but a written zero never does, whatever its exponent.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inRange");
        QTest::addColumn<double>("value");
        const double max = std::numeric_limits<double>::max();
        const double tiny = std::numeric_limits<double>::denorm_min();
        QTest::newRow("1e400") << "1e400" << false << 0.0;
        QTest::newRow("-1e400") << "-1e400" << false << 0.0;
        QTest::newRow("1e-400") << "1e-400" << false << 0.0;
        QTest::newRow("+1E-400, blanks around") << " +1E-400 " << false << 0.0;
        QTest::newRow("full width 1e400") << "１ｅ４００" << false << 0.0;
        QTest::newRow("10,000 digits") << QString(10000, '7') << false << 0.0;
        QTest::newRow("a digit after 400 zeros") << "0." + QString(400, '0') + "1" << false << 0.0;
        // 2e-324 is less than half of the least subnormal (about 4.94e-324), so it would round to
        // zero.
        QTest::newRow("below the least subnormal") << "2e-324" << false << 0.0;
        QTest::newRow("just past the largest") << "1.7976931348623159e308" << false << 0.0;
        QTest::newRow("zero with a huge exponent") << "0e-400" << true << 0.0;
        QTest::newRow("zeros only") << "-000.000" << true << -0.0;
        QTest::newRow("the largest") << "1.7976931348623157e308" << true << max;
        // 4.9e-324 rounds to the least subnormal, which is still a nonzero value.
        QTest::newRow("the least subnormal") << "4.9e-324" << true << tiny;
        QTest::newRow("subnormal") << "1e-310" << true << 1e-310;
    }
    void parseTypedNumRange() {
        QFETCH(QString, text);
        QFETCH(bool, inRange);
        QFETCH(double, value);
        const TypedNum read = ParseTypedNum(text.toStdString());
        // Every row checks both the problem and the value, so out-of-range rows must also give 0.
        QCOMPARE(read.problem, inRange ? TypedNumProblem::None : TypedNumProblem::OutOfRange);
        QCOMPARE(read.value, value);
    }

    // RoundInt rounds halves to the even neighbour, so 0.5 gives 0, 2.5 gives 2 and -2.5 gives -2.
    // It gives nothing outside the 16-bit range or for NaN. 32767.5 would round to 32768 and
    // fails, while -32768.5 rounds to the even -32768 and stays in range.
    void roundInt_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::newRow("0.5") << 0.5 << true << 0;
        QTest::newRow("1.5") << 1.5 << true << 2;
        QTest::newRow("2.5") << 2.5 << true << 2;
        QTest::newRow("-2.5") << -2.5 << true << -2;
        QTest::newRow("-0.5") << -0.5 << true << 0;
        QTest::newRow("3.5") << 3.5 << true << 4;
        QTest::newRow("2.6") << 2.6 << true << 3;
        QTest::newRow("-2.6") << -2.6 << true << -3;
        QTest::newRow("32767.4") << 32767.4 << true << 32767;
        QTest::newRow("32767.5") << 32767.5 << false << 0;
        QTest::newRow("-32768.4") << -32768.4 << true << -32768;
        QTest::newRow("-32768.5") << -32768.5 << true << -32768;
        QTest::newRow("-32768.6") << -32768.6 << false << 0;
        QTest::newRow("1e300") << 1e300 << false << 0;
        QTest::newRow("nan") << std::nan("") << false << 0;
    }
    void roundInt() {
        QFETCH(double, value);
        QFETCH(bool, ok);
        QFETCH(int, result);
        const auto r = RoundInt(value);
        QCOMPARE(r.has_value(), ok);
        if (ok) {
            // The result is converted to int so that QCOMPARE compares it with the int column.
            QCOMPARE(int(*r), result);
        }
    }

    // The one whole-number reader in the three forms its callers read: ParseNum's
    // (blanks, tabs and line feeds around), a project file line's (blanks and
    // tabs; the line end is the caller's) and a model text key step's (bare, 16
    // bits). length -1: no number read.
    void readWhole_data() {
        // length counts the characters consumed, including the blanks that the form accepts around
        // the number. The numtext form refuses more than 15 digits and a plus sign. The project
        // line form takes blanks and tabs but stops before CR or a line feed. The key step form
        // takes no blank before the number, at most five digits and only values in the 16-bit
        // range.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("length");
        const QString num = "numtext";
        const QString line = "project line";
        const QString key = "key step";
        QTest::newRow("numtext: line feeds count as blanks")
            << num << QByteArray(" \n 7\t\n") << 7.0 << 6;
        QTest::newRow("numtext: 15 digits")
            << num << QByteArray("-999999999999999") << -999999999999999.0 << 16;
        QTest::newRow("numtext: 16 digits go the general way")
            << num << QByteArray("1000000000000000") << 0.0 << -1;
        QTest::newRow("numtext: stops at a point") << num << QByteArray("12.5") << 12.0 << 2;
        QTest::newRow("numtext: a sign alone") << num << QByteArray(" - ") << 0.0 << -1;
        QTest::newRow("numtext: plus sign") << num << QByteArray("+5") << 0.0 << -1;
        QTest::newRow("line: blanks and tabs around") << line << QByteArray(" 480 ") << 480.0 << 5;
        QTest::newRow("line: negative") << line << QByteArray("\t-1\t") << -1.0 << 4;
        // The blank, 1, 2 and the blank after them make 4 characters. Reading stops at the CR.
        QTest::newRow("line: stops before CR LF") << line << QByteArray(" 12 \r\n 3") << 12.0 << 4;
        QTest::newRow("line: a line feed is no blank") << line << QByteArray("12\n\n") << 12.0 << 2;
        QTest::newRow("line: 15 digits")
            << line << QByteArray(" 999999999999999 \r\n") << 999999999999999.0 << 17;
        QTest::newRow("line: 16 digits")
            << line << QByteArray(" 1000000000000000 \r\n") << 0.0 << -1;
        QTest::newRow("line: blank between sign and digits")
            << line << QByteArray("- 1") << 0.0 << -1;
        QTest::newRow("line: empty") << line << QByteArray() << 0.0 << -1;
        QTest::newRow("key: as the export writes it") << key << QByteArray("-5") << -5.0 << 2;
        QTest::newRow("key: lowest") << key << QByteArray("-32768") << -32768.0 << 6;
        QTest::newRow("key: highest") << key << QByteArray("32767") << 32767.0 << 5;
        QTest::newRow("key: above 16 bits") << key << QByteArray("32768") << 0.0 << -1;
        QTest::newRow("key: below 16 bits") << key << QByteArray("-32769") << 0.0 << -1;
        QTest::newRow("key: five digits with zeros") << key << QByteArray("00005") << 5.0 << 5;
        // The limit counts digits, not value, so six digits fail even though their value is 5.
        QTest::newRow("key: six digits") << key << QByteArray("000005") << 0.0 << -1;
        QTest::newRow("key: no blank before") << key << QByteArray(" 5") << 0.0 << -1;
        QTest::newRow("key: a blank after is not read") << key << QByteArray("5 ") << 5.0 << 1;
        // Reading stops at the point, with one character consumed and the value 2.
        QTest::newRow("key: fraction") << key << QByteArray("2.5") << 2.0 << 1;
    }
    void readWhole() {
        QFETCH(QString, form);
        QFETCH(QByteArray, text);
        QFETCH(double, value);
        QFETCH(int, length);
        // Any form name other than the first two selects the key step rules.
        const WholeForm& rule = form == "numtext"        ? kNumTextWhole
                                : form == "project line" ? kProjectLineWhole
                                                         : kKeyStepWhole;
        // The view covers the bytes of the QByteArray without copying them, and size() is cast
        // because it is signed.
        const auto read = ReadWhole(std::string_view(text.constData(), size_t(text.size())), rule);
        // A nonnegative expected length means the read must succeed.
        QCOMPARE(read.has_value(), length >= 0);
        if (read) {
            QCOMPARE(read->value, value);
            QCOMPARE(int(read->length), length);
        }
    }

    // "-0" reads as the general parse reads it: a zero with its sign.
    void readWholeKeepsTheSignOfZero() {
        // signbit is needed because -0.0 == 0.0 is true, so comparing values could not tell the
        // two zeros apart.
        for (const WholeForm* form : {&kNumTextWhole, &kProjectLineWhole, &kKeyStepWhole}) {
            const auto read = ReadWhole("-0", *form);
            QVERIFY(read);
            QVERIFY(std::signbit(read->value));
        }
        // ParseNum must also keep the sign, so that every way of reading "-0" agrees.
        QVERIFY(std::signbit(ParseNum("-0")));
    }

    // The characters checked for -1 sit just outside the digit and letter ranges. '/' and ':'
    // border 0 to 9, '@' and '`' come just before A and a, and G and g come just after F and f.
    void hexDigit() {
        QCOMPARE(HexDigit('0'), 0);
        QCOMPARE(HexDigit('9'), 9);
        QCOMPARE(HexDigit('a'), 10);
        QCOMPARE(HexDigit('F'), 15);
        QCOMPARE(HexDigit('g'), -1);
        QCOMPARE(HexDigit('G'), -1);
        QCOMPARE(HexDigit('/'), -1);
        QCOMPARE(HexDigit(':'), -1);
        QCOMPARE(HexDigit('@'), -1);
        QCOMPARE(HexDigit('`'), -1);
    }

    // The text is in upper case with no leading zeros, and zero still gives one digit.
    void hexText() {
        QCOMPARE(HexText(16711680), std::string("FF0000"));
        QCOMPARE(HexText(255), std::string("FF"));
        QCOMPARE(HexText(0), std::string("0"));
        QCOMPARE(HexText(0x332211), std::string("332211"));
    }

    void decimalCommaLocaleChangesNothing() {
        // std::locale::global returns the previous global locale, which is kept so it can be
        // restored at the end.
        const std::locale oldCpp =
            std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        // Also the C locale, where one is installed; the conversions must not care.
        const char* installed = nullptr;
        // The first name that setlocale accepts is used, because locale names differ between
        // systems and not every system has them installed.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                installed = name;
                break;
            }
        }
        if (installed) {
            // This confirms that the installed C locale really uses a comma, so the checks below
            // test something.
            QCOMPARE(std::string(std::localeconv()->decimal_point), std::string(","));
        } else {
            qWarning("no decimal-comma C locale is installed; only the C++ locale is switched");
        }
        // This confirms the C++ global locale now reports a comma before any conversion is
        // checked.
        QCOMPARE(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
        QCOMPARE(NumText(0.15), std::string("0.15"));
        QCOMPARE(PrintNum(0.15), std::string(" .15 "));
        QCOMPARE(NumText(-1234.5), std::string("-1234.5"));
        QCOMPARE(NumText(1e15), std::string("1E+15"));
        QCOMPARE(ParseNum(" .15 "), 0.15);
        // The comma is not a decimal point here either, so reading stops after the 0.
        QCOMPARE(ParseNum("0,5"), 0.0);
        QCOMPARE(ParseNum("2.5e1"), 25.0);
        // Both locales are put back so that later tests see the usual ones.
        std::setlocale(LC_ALL, "C");
        std::locale::global(oldCpp);
    }
};

// The test runs without an application object. The moc include supplies the Q_OBJECT code for a
// class declared in a .cpp file.
QTEST_APPLESS_MAIN(TestNumText)
#include "test_numtext.moc"
