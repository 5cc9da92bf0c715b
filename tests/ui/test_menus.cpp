// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu through the real window: a model built with clicks and the panel
// alone is exported byte for byte, and the project file dialogs share their name.
#include "FormDriver.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace qve;
using namespace qvetest;

class TestMenus : public QObject {
    Q_OBJECT
  private slots:
    void modelBuiltByHandExportsExactly();
    void projectDialogsShareTheirName();
    void cancelledExportWritesNothing();
};

void TestMenus::modelBuiltByHandExportsExactly() {
    FormDriver d;
    // A Chip east of the core with an angle range and two key steps.
    d.Palette(kTypeChip);
    d.Cell(61);
    d.Type(QStringLiteral("info_1"), QStringLiteral("30"));
    d.Type(QStringLiteral("info_3"), QStringLiteral("-30"));
    d.Type(QStringLiteral("info_5"), QStringLiteral("2"));
    d.Press(QStringLiteral("Command2"));
    d.Type(QStringLiteral("KeyAngle_0"), QStringLiteral("5"));
    d.Type(QStringLiteral("KeyAngle_1"), QStringLiteral("-5"));
    d.Press(QStringLiteral("Command3"));
    // Back to the core, and a red Jet north of it with a power range.
    d.Cell(60);
    d.Palette(kTypeJet);
    d.Cell(49);
    d.Type(QStringLiteral("info_0"), QStringLiteral("90"));
    d.Type(QStringLiteral("info_7"), QStringLiteral("100"));
    d.Type(QStringLiteral("info_2"), QStringLiteral("1000"));
    d.Type(QStringLiteral("info_6"), QStringLiteral("50"));
    d.Press(QStringLiteral("Command2"));
    d.Type(QStringLiteral("KeyPower_0"), QStringLiteral("500"));
    d.Press(QStringLiteral("Command3"));
    d.dialogs->colourAnswers.push_back(uint32_t{255});
    d.Press(QStringLiteral("Command4"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("model.txt"));
    d.dialogs->fileAnswers.push_back(path.toStdString());
    d.Menu(QStringLiteral("save"));
    QCOMPARE(d.dialogs->titles.back(), std::string("Quorvel形式で保存"));
    QCOMPARE(d.dialogs->proposedNames.back(), std::string("無題.txt"));
    QVERIFY(d.dialogs->messages.empty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = "Val{\r\n"
                                "Dummy(default=0,min=0,max=0,step=0)\r\n"
                                "p449(default=100,min=0,max=1000,step=50)\r\n"
                                "a481(default=0,min=-30,max=30,step=2)\r\n"
                                "}\r\n"
                                "Key{\r\n"
                                "0:Dummy(step=0),p449(step=500),a481(step=5)\r\n"
                                "1:Dummy(step=0),a481(step=-5)\r\n"
                                "2:Dummy(step=0)\r\n"
                                "3:Dummy(step=0)\r\n"
                                "4:Dummy(step=0)\r\n"
                                "5:Dummy(step=0)\r\n"
                                "6:Dummy(step=0)\r\n"
                                "7:Dummy(step=0)\r\n"
                                "8:Dummy(step=0)\r\n"
                                "9:Dummy(step=0)\r\n"
                                "}\r\n"
                                "Body {\r\n"
                                "\tCore(){\r\n"
                                "\t\tE:Chip(angle=a481){\r\n"
                                "\t\t}\r\n"
                                "\t\tN:Jet(angle=90,color=#FF0000,power=p449){\r\n"
                                "\t\t}\r\n"
                                "\t}\r\n"
                                "}\r\n"
                                "Script {\r\n"
                                "}\r\n";
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(d.editor().ChipSum, int16_t{3});
    // The next export proposes the name chosen last.
    d.Menu(QStringLiteral("save"));
    QCOMPARE(d.dialogs->proposedNames.back(), path.toStdString());
}

void TestMenus::projectDialogsShareTheirName() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("model.qve")).toStdString();
    FormDriver d;
    d.Palette(kTypeWheel);
    d.Cell(61);
    d.dialogs->fileAnswers.push_back(path);
    d.Menu(QStringLiteral("orgsave"));
    QCOMPARE(d.dialogs->proposedNames.back(), std::string("無題.qve"));
    QCOMPARE(d.dialogs->titles.back(), std::string());

    d.Palette(kToolDelete);
    d.Cell(61);
    QCOMPARE(d.Chip(481).ChipType, kTypeMarkerEast);       // deleted, and next to the core
    d.Find<QScrollBar>(QStringLiteral("H"))->setValue(12); // one column to the east
    QCOMPARE(d.form->Chip(59)->Picture(), int(kTypeCore));
    QCOMPARE(d.form->Chip(60)->Picture(), -1);

    d.dialogs->fileAnswers.push_back(path);
    d.dialogs->saveAnswers.push_back(SaveAnswer::Discard); // the delete is not saved
    d.Menu(QStringLiteral("orgopen"));
    QCOMPARE(d.dialogs->saveQuestions, 1);
    QCOMPARE(d.dialogs->proposedNames.back(), path); // the name chosen in Save As
    QCOMPARE(d.Chip(481).ChipType, kTypeWheel);
    QCOMPARE(d.editor().CurChip(), kCoreCell);
    QCOMPARE(d.form->Chip(60)->Picture(), int(kTypeWheel)); // redrawn at the new scroll
    QVERIFY(d.dialogs->messages.empty());
}

void TestMenus::cancelledExportWritesNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The working folder is where the proposed "無題.txt" would land.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    FormDriver d;
    d.dialogs->fileAnswers.push_back(std::nullopt);
    d.Menu(QStringLiteral("save"));
    QDir::setCurrent(previous);
    QCOMPARE(d.dialogs->proposedNames.size(), size_t{1});
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(d.dialogs->messages.empty());
}

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
