// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the kind and direction codes in the model text.
#include "model/Codes.h"

#include <QtTest>

using namespace qve;

class TestCodes : public QObject {
    Q_OBJECT
  private slots:
    // Kind codes 8 and 10 have no word, and directions outside 0 to 3 have no prefix. Each of
    // these gives an empty view.
    void codeTables() {
        QCOMPARE(KindKeyword(0), std::string_view("Chip("));
        QCOMPARE(KindKeyword(7), std::string_view("Rudderf("));
        QCOMPARE(KindKeyword(9), std::string_view("Core("));
        QVERIFY(KindKeyword(8).empty());
        QVERIFY(KindKeyword(10).empty());
        QCOMPARE(DirectionPrefix(0), std::string_view("E:"));
        QCOMPARE(DirectionPrefix(3), std::string_view("N:"));
        QVERIFY(DirectionPrefix(4).empty());
        QVERIFY(DirectionPrefix(-1).empty());
    }
};

QTEST_APPLESS_MAIN(TestCodes)
#include "test_codes.moc"
