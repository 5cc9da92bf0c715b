// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel over the view: a notch scrolls one row or column, the parts of a
// notch a touchpad reports add up, and the real window's scroll bars and
// editor follow.
#include "FormDriver.h"
#include "ui/WheelNotches.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace qve;
using namespace qvetest;

static_assert(kWheelNotch == QWheelEvent::DefaultDeltasPerStep);

class TestWheel : public QObject {
    Q_OBJECT
  private slots:
    // The amounts of a sequence of events, and the notches each event scrolls.
    void notchesOfASequence_data() {
        QTest::addColumn<QList<int>>("amounts");
        QTest::addColumn<QList<int>>("notches");
        QTest::newRow("three notches") << QList<int>{120, 120, 120} << QList<int>{1, 1, 1};
        QTest::newRow("three notches at once") << QList<int>{360, 120} << QList<int>{3, 1};
        QTest::newRow("half notches add up")
            << QList<int>{60, 60, 60, 60} << QList<int>{0, 1, 0, 1};
        QTest::newRow("down, half notches") << QList<int>{-60, -60, -60} << QList<int>{0, -1, 0};
        QTest::newRow("a notch and a half, twice") << QList<int>{180, 180} << QList<int>{1, 2};
        QTest::newRow("small steps")
            << QList<int>{40, 40, 40, 40, 40, 40} << QList<int>{0, 0, 1, 0, 0, 1};
        QTest::newRow("turned back before a notch")
            << QList<int>{60, -60, 60} << QList<int>{0, 0, 0};
        QTest::newRow("turned back after a notch")
            << QList<int>{120, -120, -120} << QList<int>{1, -1, -1};
        QTest::newRow("turned back with a part left")
            << QList<int>{180, -120, -60} << QList<int>{1, 0, -1};
        QTest::newRow("a part down, a notch up") << QList<int>{-60, 120, 60} << QList<int>{0, 0, 1};
    }
    void notchesOfASequence() {
        QFETCH(QList<int>, amounts);
        QFETCH(QList<int>, notches);
        int rest = 0;
        QList<int> taken;
        for (const int amount : amounts) {
            taken.append(TakeNotches(rest, amount));
        }
        QCOMPARE(taken, notches);
    }

    // Wheel events over a view cell: the scroll bars' values after them (both
    // start at 11).
    void wheelScrollsTheView_data() {
        QTest::addColumn<QList<QPoint>>("deltas");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        const QPoint down(0, -120);
        const QPoint halfDown(0, -60);
        QTest::newRow("down a notch") << QList<QPoint>{down} << false << 11 << 12;
        QTest::newRow("up two notches") << QList<QPoint>{QPoint(0, 240)} << false << 11 << 9;
        QTest::newRow("half a notch") << QList<QPoint>{halfDown} << false << 11 << 11;
        QTest::newRow("two half notches") << QList<QPoint>{halfDown, halfDown} << false << 11 << 12;
        QTest::newRow("three notches, back one")
            << QList<QPoint>{down, down, down, QPoint(0, 120)} << false << 11 << 13;
        QTest::newRow("Shift, down a notch") << QList<QPoint>{down} << true << 12 << 11;
        QTest::newRow("horizontal wheel") << QList<QPoint>{QPoint(120, 0)} << false << 10 << 11;
        // Each direction keeps its own part of a notch.
        QTest::newRow("half notches across, then down")
            << QList<QPoint>{QPoint(-60, 0), halfDown, QPoint(-60, 0)} << false << 12 << 11;
    }
    void wheelScrollsTheView() {
        QFETCH(QList<QPoint>, deltas);
        QFETCH(bool, shift);
        QFETCH(int, h);
        QFETCH(int, v);
        FormDriver d;
        ViewCell* cell = d.form->Chip(40);
        const QPointF at(16, 16);
        for (const QPoint& delta : deltas) {
            QWheelEvent wheel(at, cell->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                              shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(cell, &wheel);
        }
        QCOMPARE(d.Find<QScrollBar>(QStringLiteral("H"))->value(), h);
        QCOMPARE(d.Find<QScrollBar>(QStringLiteral("V"))->value(), v);
        QCOMPARE(d.editor().H(), int16_t(h)); // through the bars: the editor follows
        QCOMPARE(d.editor().V(), int16_t(v));
    }
};

QTEST_MAIN(TestWheel)
#include "test_wheel.moc"
