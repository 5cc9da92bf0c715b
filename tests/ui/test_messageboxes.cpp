// SPDX-License-Identifier: GPL-3.0-or-later
// The window's message boxes on a real screen: a model text's flood of
// warnings, a box's text of 64 KiB and a path of 4,096 bytes (in a refusal and
// in the recovery offer) each give a box that fits the screen, with the whole
// in its details; and the Open dialog's filters.
#include "FormDriver.h"
#include "TestSupport.h"
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace qve;
using namespace qvetest;

namespace {

// What a message box showed, taken while it was open.
struct SeenBox {
    bool seen = false;
    QString text;
    QString details;
    QSize size;            // with its details hidden
    QSize sizeWithDetails; // with its details shown
    QSize screen;
};

// Runs action, which opens one modal message box, and closes the box once it
// stands, after showing its details.
SeenBox WatchBox(const std::function<void()>& action) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        poll.stop();
        seen.seen = true;
        seen.text = box->text();
        seen.details = box->detailedText();
        seen.size = box->frameGeometry().size();
        seen.screen = box->screen()->availableGeometry().size();
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::ActionRole) {
                button->click(); // "Show Details..."
            }
        }
        QApplication::processEvents();
        seen.sizeWithDetails = box->frameGeometry().size();
        box->accept();
    });
    poll.start();
    action();
    return seen;
}

// A model text of the new editor with `count` variables that no chip uses.
QByteArray UnusedVariables(int count) {
    QByteArray variables;
    for (int i = 0; i < count; ++i) {
        variables += "v" + QByteArray::number(i) + "(default=1,min=0,max=2,step=0)\r\n";
    }
    QByteArray text = Bytes(Fixture("new_editor.txt"));
    text.replace("Val{\r\n", "Val{\r\n" + variables);
    return text;
}

bool Fits(const QSize& box, const QSize& screen) {
    return box.width() <= screen.width() && box.height() <= screen.height();
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT
  private slots:
    void warningsAreCountedAndAllInTheDetails();
    void boxFitsTheScreen_data();
    void boxFitsTheScreen();
    void openDialogShowsBothKindsFirst();
};

// The message counts the warnings and shows the first 20; the details hold
// the heading and every warning, in order.
void TestMessageBoxes::warningsAreCountedAndAllInTheDetails() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("many.txt")).toStdString();
    Write(path, UnusedVariables(25));
    FormDriver d;
    d.form->OpenProject(path);
    QCOMPARE(d.dialogs->messages.size(), size_t{1});
    const QStringList text = QString::fromStdString(d.dialogs->messages[0]).split('\n');
    const QStringList details = QString::fromStdString(d.dialogs->messageDetails[0]).split('\n');
    QCOMPARE(text.size(), 1 + 20 + 1);
    QVERIFY2(text[0].contains("「" + QString::fromStdString(path) + "」") &&
                 text[0].contains("変数が25個あります"),
             qPrintable(text[0]));
    QCOMPARE(text[1], QStringLiteral("2行目: 変数「v0」: 捨てました"));
    QCOMPARE(text[20], QStringLiteral("21行目: 変数「v19」: 捨てました"));
    QVERIFY2(text[21].contains("5個"), qPrintable(text[21]));
    QCOMPARE(details.size(), 1 + 25);
    QCOMPARE(details[0], text[0]);
    QCOMPARE(details.mid(1, 20), text.mid(1, 20));
    QCOMPARE(details[25], QStringLiteral("26行目: 変数「v24」: 捨てました"));
}

void TestMessageBoxes::boxFitsTheScreen_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("100,000 warnings") << "warnings";
    QTest::newRow("64 KiB typed into a box") << "typed";
    QTest::newRow("a path of 4,096 bytes") << "path";
    QTest::newRow("a recovery copy of a file with a path of 4,096 bytes") << "offer";
    QTest::newRow("a name of 250 bytes of no character") << "stray";
}

// The real box, on the real screen: it fits, details shown or not, and what
// its text had to leave out is in its details.
void TestMessageBoxes::boxFitsTheScreen() {
    QFETCH(QString, what);
    QTemporaryDir dir;
    Form1 form; // the platform's dialogs
    form.show();
    QString whole; // what the details must hold in full
    std::function<void()> action;
    if (what == "warnings") {
        const std::string path = dir.filePath(QStringLiteral("flood.txt")).toStdString();
        Write(path, UnusedVariables(100000));
        whole = "100001行目: 変数「v99999」: 捨てました";
        action = [&form, path] { form.OpenProject(path); };
    } else if (what == "typed") {
        // 65,538 bytes of full-width letters: no number.
        whole = QString(21846, QChar(0xFF41));
        auto* box = form.findChild<QLineEdit*>(QStringLiteral("info_1"));
        QVERIFY(box);
        box->setText(whole);
        QCOMPARE(box->text(), whole);
        action = [&form] { form.Command2_Click(); };
    } else if (what == "stray") {
        // Each byte shows as a replacement character.
        const std::string path = dir.path().toStdString() + "/" + std::string(250, '\x80');
        whole = QString(250, QChar::ReplacementCharacter);
        action = [&form, path] { form.OpenProject(path); };
    } else {
        // Folders of 255 bytes each, 4,096 bytes in all: the longest path.
        QString path = dir.path();
        while (path.toUtf8().size() + 256 < 4096) {
            path += '/' + QString(255, QChar('d'));
        }
        path += '/';
        path += QString(4095 - path.toUtf8().size(), QChar('f'));
        QCOMPARE(path.toUtf8().size(), 4095); // and the NUL that ends it
        whole = path;
        if (what == "offer") {
            action = [&form, path] {
                QtDialogs(&form).AskRestore(RestoreOffer{path.toStdString(), 0});
            };
        } else {
            action = [&form, path] { form.OpenProject(path.toStdString()); };
        }
    }
    const SeenBox seen = WatchBox(action);
    QVERIFY(seen.seen);
    QVERIFY2(Fits(seen.size, seen.screen),
             qPrintable(QStringLiteral("%1x%2").arg(seen.size.width()).arg(seen.size.height())));
    QVERIFY2(Fits(seen.sizeWithDetails, seen.screen),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(seen.sizeWithDetails.width())
                            .arg(seen.sizeWithDetails.height())));
    QVERIFY(seen.text.size() < 4000);
    QVERIFY2(seen.details.contains(whole), qPrintable(seen.details.left(200)));
    if (what != "warnings") {
        QVERIFY2(seen.text.contains(QStringLiteral("…")), qPrintable(seen.text));
    }
}

// The first filter shows project files and model texts together, then each alone.
void TestMessageBoxes::openDialogShowsBothKindsFirst() {
    Form1 form;
    form.show();
    QStringList filters;
    QString selected;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            return;
        }
        poll.stop();
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    poll.start();
    form.orgopen_Click();
    QCOMPARE(filters, (QStringList{"*.qve *.txt", "*.qve", "*.txt"}));
    QCOMPARE(selected, QStringLiteral("*.qve *.txt"));
}

QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"
