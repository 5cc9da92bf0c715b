// SPDX-License-Identifier: GPL-3.0-or-later
// The line grammars of the model text, one line at a time: what a variable, key
// or chip line says, or the first thing wrong with it and the text it names.
#include "io/ModelTextGrammar.h"
#include "model/NumText.h"

#include <QtTest>

using namespace qve;

namespace {

using P = ImportProblem;
// Fills the problem column for an accepted line, and is what CheckError compares when no error
// came back.
constexpr int kNone = -1; // no error

// Builds the QString from the view's pointer and length. Views into a parsed line end where their
// field ends, with no terminating zero.
QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Spells a number the way NumText does, so an expected field shows the number read, not the text
// it was written as: 1E2 shows as 100, and .5e1 shows as 5.
QString Num(double v) {
    return QString::fromStdString(NumText(v));
}

// Renders one chip parameter as " label=value", or nothing when the line did not give it. The
// value is the variable's name when there is one, and the number otherwise: angle=90 gives "
// angle=90", and power=p1 gives " power=p1".
QString Value(const char* label, const ChipValue& v) {
    if (!v.present) {
        return {};
    }
    return QString(" %1=%2").arg(label, v.name.empty() ? Num(v.number) : Text(v.name));
}

// These columns are shared by the three line tables. The problem column holds an ImportProblem as
// an int, or kNone, and the value column holds the text the error points at.
void AddColumns() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("fields"); // what was read, before the error if there is one
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("value");
}

// A Refusal tests true when the line was refused. An accepted line must match kNone and an empty
// value column; a refused one must match its problem and the exact text it names.
void CheckError(const Refusal<LineError>& error) {
    QFETCH(int, problem);
    QFETCH(QString, value);
    QCOMPARE(error ? int(error->problem) : kNone, problem);
    QCOMPARE(error ? Text(error->value) : QString(), value);
}

} // namespace

class TestModelTextGrammar : public QObject {
    Q_OBJECT
  private slots:
    void variableLines_data();
    void variableLines();
    void keyLines_data();
    void keyLines();
    void chipLines_data();
    void chipLines();
    void colours_data();
    void colours();
};

// Numbers may take any of these spellings, but the four fields must come in the order default,
// min, max, step, with nothing after the bracket. A fault in the line's shape names the whole
// line, a bad name names the name, and a bad number names only its own text, even when empty or
// starting with a blank. Dummy is accepted only with every value zero.
void TestModelTextGrammar::variableLines_data() {
    AddColumns();
    QTest::newRow("as the export writes it") << "p449(default=100,min=0,max=1000,step=50)"
                                             << "p449 100 0 1000 50" << kNone << "";
    QTest::newRow("Dummy") << "Dummy(default=0,min=0,max=0,step=0)"
                           << "Dummy dummy" << kNone << "";
    QTest::newRow("other name, numbers written otherwise")
        << "steer_2(default=1E2,min=-0.5,max=30.,step=.5e1)"
        << "steer_2 100 -0.5 30 5" << kNone << "";
    QTest::newRow("three fields") << "p449(default=100,min=0,max=1000)"
                                  << "" << int(P::BadVariableLine)
                                  << "p449(default=100,min=0,max=1000)";
    QTest::newRow("fields in another order")
        << "p449(min=0,default=100,max=1000,step=50)"
        << "" << int(P::BadVariableLine) << "p449(min=0,default=100,max=1000,step=50)";
    QTest::newRow("text after the bracket")
        << "a1(default=0,min=0,max=1,step=0)x"
        << "" << int(P::BadVariableLine) << "a1(default=0,min=0,max=1,step=0)x";
    QTest::newRow("name starting with a digit") << "4wd(default=0,min=0,max=1,step=0)"
                                                << "" << int(P::BadName) << "4wd";
    QTest::newRow("Dummy with other values") << "Dummy(default=1,min=0,max=0,step=0)"
                                             << "" << int(P::ReservedName) << "Dummy";
    QTest::newRow("plus sign") << "p1(default=+5,min=0,max=1,step=0)"
                               << "" << int(P::BadNumber) << "+5";
    QTest::newRow("empty step") << "p1(default=5,min=0,max=1,step=)"
                                << "" << int(P::BadNumber) << "";
    QTest::newRow("blank in a number") << "p1(default=5,min=0,max= 1,step=0)"
                                       << "" << int(P::BadNumber) << " 1";
}

// An accepted Dummy is shown by its name alone, because its numbers are the zeros the grammar
// demands.
void TestModelTextGrammar::variableLines() {
    QFETCH(QString, line);
    QFETCH(QString, fields);
    const std::string bytes = line.toStdString();
    VariableLine v;
    const Refusal<LineError> error = ParseVariableLine(bytes, v);
    CheckError(error);
    if (!error) {
        QCOMPARE(v.dummy ? Text(v.name) + " dummy"
                         : QString("%1 %2 %3 %4 %5")
                               .arg(Text(v.name), Num(v.def), Num(v.min), Num(v.max), Num(v.step)),
                 fields);
    }
}

// A key line is a single-digit key from 0 to 9, a colon and Dummy(step=0), then entries whose
// steps must be whole numbers from -32768 to 32767. So 000005 and 1E3 pass, while 2.5 and 32768
// are refused. A fault in an entry's shape names the rest of the line from its comma, and a name
// given twice passes this grammar.
void TestModelTextGrammar::keyLines_data() {
    AddColumns();
    QTest::newRow("no entries") << "0:Dummy(step=0)"
                                << "0:" << kNone << "";
    QTest::newRow("as the export writes it") << "0:Dummy(step=0),p449(step=500),a481(step=5)"
                                             << "0: p449=500 a481=5" << kNone << "";
    QTest::newRow("16-bit ends") << "9:Dummy(step=0),a(step=-32768),b(step=32767)"
                                 << "9: a=-32768 b=32767" << kNone << "";
    QTest::newRow("steps written otherwise")
        << "1:Dummy(step=0),a481(step=-5.0),b(step=1E3),c(step=000005)"
        << "1: a481=-5 b=1000 c=5" << kNone << "";
    QTest::newRow("a name twice is for the reader to find")
        << "2:Dummy(step=0),a1(step=1),a1(step=2)"
        << "2: a1=1 a1=2" << kNone << "";
    QTest::newRow("no Dummy") << "0:p449(step=500)"
                              << "" << int(P::BadKeyLine) << "0:p449(step=500)";
    QTest::newRow("key 10") << "10:Dummy(step=0)"
                            << "" << int(P::BadKeyLine) << "10:Dummy(step=0)";
    QTest::newRow("entry without step=") << "1:Dummy(step=0),a1(step=1),a481(-5)"
                                         << "1: a1=1" << int(P::BadKeyLine) << ",a481(-5)";
    QTest::newRow("entry not closed") << "1:Dummy(step=0),a481(step=-5"
                                      << "1:" << int(P::BadKeyLine) << ",a481(step=-5";
    QTest::newRow("name with a blank") << "2:Dummy(step=0),a1(step=1),b 2(step=1)"
                                       << "2: a1=1" << int(P::BadName) << "b 2";
    QTest::newRow("step above 16 bits") << "2:Dummy(step=0),a481(step=32768)"
                                        << "2:" << int(P::KeyStepOutOfRange) << "32768";
    QTest::newRow("step below 16 bits") << "2:Dummy(step=0),a481(step=-32769)"
                                        << "2:" << int(P::KeyStepOutOfRange) << "-32769";
    QTest::newRow("step with a fraction") << "2:Dummy(step=0),a481(step=2.5)"
                                          << "2:" << int(P::KeyStepOutOfRange) << "2.5";
    QTest::newRow("step not a number") << "2:Dummy(step=0),a481(step=+1)"
                                       << "2:" << int(P::BadNumber) << "+1";
    QTest::newRow("step with a blank") << "2:Dummy(step=0),a481(step= 1)"
                                       << "2:" << int(P::BadNumber) << " 1";
}

// The key line read as a reader reads it: the head, then entry after entry up
// to the first that is wrong.
void TestModelTextGrammar::keyLines() {
    QFETCH(QString, line);
    QFETCH(QString, fields);
    const std::string bytes = line.toStdString();
    QString got;
    KeyLineHead head;
    Refusal<LineError> error = ParseKeyHead(bytes, head);
    if (!error) {
        got = QString("%1:").arg(head.key);
        std::string_view rest = head.entries;
        // ParseKeyEntry must take each entry off the front of rest, or this loop would never end.
        // The loop stops at the end of the line or at the first refusal, so the fields hold only
        // the entries before it, as "1: a1=1" before ",a481(-5)".
        while (!rest.empty() && !error) {
            KeyEntry entry;
            error = ParseKeyEntry(rest, entry);
            if (!error) {
                got += QString(" %1=%2").arg(Text(entry.name)).arg(entry.step);
            }
        }
    }
    CheckError(error);
    QCOMPARE(got, fields);
}

// A chip line is a direction letter and colon (only the core has none), a kind, bracketed
// parameters and an opening brace after any blanks. The rows expect kind codes Chip 0, Wheel 4,
// Jet 5 and Rudderf 7, and direction codes E 0, W 1, S 2 and N 3. A refused row shows what was
// filled in before the fault, as S:Core keeps direction 2.
void TestModelTextGrammar::chipLines_data() {
    AddColumns();
    // fields: kind code, direction code, then the parameters read.
    QTest::newRow("core") << "Core(){"
                          << "core" << kNone << "";
    QTest::newRow("no parameters") << "E:Chip(){"
                                   << "0 0" << kNone << "";
    QTest::newRow("as the export writes it") << "N:Jet(angle=90,color=#FF0000,power=p449){"
                                             << "5 3 angle=90 power=p449 color=255" << kNone << "";
    QTest::newRow("power before angle") << "W:Rudderf(power=p1,angle=-0.5){"
                                        << "7 1 angle=-0.5 power=p1 power first" << kNone << "";
    QTest::newRow("blanks before the brace") << "S:Wheel(angle=a1) \t{"
                                             << "4 2 angle=a1" << kNone << "";
    QTest::newRow("no brace") << "E:Chip(angle=a481)"
                              << "0 0" << int(P::BadChipLine) << "E:Chip(angle=a481)";
    QTest::newRow("no direction") << "Chip(){"
                                  << "0 0" << int(P::BadChipLine) << "Chip(){";
    QTest::newRow("unknown direction") << "X:Chip(){"
                                       << "0 0" << int(P::BadDirection) << "X";
    QTest::newRow("unknown kind") << "E:Wing(){"
                                  << "0 0" << int(P::UnknownKind) << "Wing";
    QTest::newRow("kind in lower case") << "E:chip(){"
                                        << "0 0" << int(P::UnknownKind) << "chip";
    QTest::newRow("core with a direction") << "S:Core(){"
                                           << "0 2" << int(P::CoreParameters) << "S:Core(){";
    QTest::newRow("core with parameters") << "Core(angle=5){"
                                          << "0 0" << int(P::CoreParameters) << "Core(angle=5){";
    // Found before the parameter it follows is read.
    QTest::newRow("trailing comma") << "E:Chip(angle=a1,){"
                                    << "0 0" << int(P::BadChipLine) << "E:Chip(angle=a1,){";
    QTest::newRow("parameter without value")
        << "E:Chip(power=1,angle){"
        << "0 0 power=1 power first" << int(P::BadChipLine) << "E:Chip(power=1,angle){";
    QTest::newRow("unknown parameter") << "E:Chip(angle=a1,speed=5){"
                                       << "0 0 angle=a1" << int(P::UnknownParameter) << "speed=5";
    QTest::newRow("parameter twice") << "E:Chip(angle=a1,angle=5){"
                                     << "0 0 angle=a1" << int(P::DuplicateParameter) << "angle";
    // #1 has one hex digit, so it sets blue to 1, stored as 65536, before the second colour is
    // refused.
    QTest::newRow("colour twice") << "N:Jet(color=#1,color=#2){"
                                  << "5 3 color=65536" << int(P::DuplicateParameter) << "color";
    QTest::newRow("neither number nor name") << "E:Chip(angle=a-1){"
                                             << "0 0" << int(P::BadName) << "a-1";
    QTest::newRow("not a number") << "E:Chip(power=-a1){"
                                  << "0 0" << int(P::BadNumber) << "-a1";
    QTest::newRow("bad colour") << "N:Jet(angle=1,color=#FG0000){"
                                << "5 3 angle=1" << int(P::BadColor) << "#FG0000";
}

// The rendering runs whether or not the line was refused, so a refused row also checks what was
// read up to the fault. "power first" records that power came before angle on the line.
void TestModelTextGrammar::chipLines() {
    QFETCH(QString, line);
    QFETCH(QString, fields);
    const std::string bytes = line.toStdString();
    ChipLine read;
    CheckError(ParseChipLine(bytes, read));
    QString got = read.core ? QString("core") : QString("%1 %2").arg(read.type).arg(read.vec);
    got += Value("angle", read.angle) + Value("power", read.power);
    if (read.hasColor) {
        got += " color=" + Num(read.color);
    }
    if (read.powerFirst) {
        got += " power first";
    }
    QCOMPARE(got, fields);
}

// The hex digits run red, green, blue from the left, with leading zeros dropped. So #FF00 is
// 00FF00, which is green 255, stored as 255 * 256 = 65280.
void TestModelTextGrammar::colours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored"); // red + 256 * green + 65536 * blue; -1: refused
    QTest::newRow("red") << "#FF0000" << 255.0;
    QTest::newRow("green") << "#FF00" << 65280.0;
    QTest::newRow("blue") << "#FF" << 16711680.0;
    QTest::newRow("black") << "#0" << 0.0;
    QTest::newRow("red 33, green 22, blue 11") << "#332211" << double(0x112233);
    QTest::newRow("leading zeros, lower case") << "#00abcd" << double(0xCDAB00);
    for (const char* refused : {"#1234567", "#", "FF0000", "#FG0000", "#-1", "# 1"}) {
        QTest::addRow("refused: %s", refused) << refused << -1.0;
    }
}

// A refused text gives no value, which value_or turns into -1. No accepted colour is negative, so
// -1 cannot stand for a real colour.
void TestModelTextGrammar::colours() {
    QFETCH(QString, text);
    QFETCH(double, stored);
    const auto read = ParseColor(text.toStdString());
    QCOMPARE(read.value_or(-1), stored);
}

QTEST_APPLESS_MAIN(TestModelTextGrammar)
#include "test_modeltextgrammar.moc"
