// SPDX-License-Identifier: GPL-3.0-or-later
// File > "新規" in the real window: the model a new editor starts with, the
// copy buffer and the view kept, the question before unsaved changes go.
#include "FormDriver.h"
#include "TestSupport.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestNewModel : public QObject {
    Q_OBJECT
  private slots:
    void newModelIsTheStartModel() {
        QTemporaryDir dir;
        FormDriver fresh;
        FormDriver d;
        QScrollBar* h = d.Find<QScrollBar>(QStringLiteral("H"));
        d.Palette(kTypeWheel);
        d.Cell(61);
        d.Palette(kToolCopy);
        d.Cell(61); // the Wheel in the copy buffer
        const auto buffer = std::make_unique<ChipMap>(d.editor().Buffer());
        d.dialogs->fileAnswers.push_back(dir.filePath(QStringLiteral("w.qve")).toStdString());
        d.Menu(QStringLiteral("orgsave"));
        d.Palette(kTypeJet);
        d.Cell(59); // unsaved
        h->setValue(13);
        d.dialogs->saveAnswers.push_back(SaveAnswer::Discard);
        d.Menu(QStringLiteral("orgnew"));
        QCOMPARE(d.dialogs->saveQuestions, 1);
        QVERIFY(d.editor().Map() == fresh.editor().Map());
        QVERIFY(d.editor().UndoMap() == fresh.editor().Map());
        QCOMPARE(d.editor().CurChip(), kCoreCell);
        QCOMPARE(d.editor().SelTool(), int16_t{0});
        QVERIFY(d.editor().Buffer() == *buffer); // survives, as it survives "開く"
        QCOMPARE(h->value(), 13);                // the view stays where it was
        QCOMPARE(d.form->windowTitle(), kEditor);
        d.dialogs->fileAnswers.push_back(std::nullopt);
        d.Menu(QStringLiteral("orgsave"));
        QCOMPARE(d.dialogs->proposedNames.back(), std::string("無題.qve"));
        QCOMPARE(d.dialogs->ownFiles.back(), std::string());
        // Cancel keeps the model.
        d.Cell(50);
        d.Menu(QStringLiteral("orgnew"));
        QCOMPARE(d.dialogs->saveQuestions, 2);
        QVERIFY(!(d.editor().Map() == fresh.editor().Map()));
    }
};

QTEST_MAIN(TestNewModel)
#include "test_newmodel.moc"
