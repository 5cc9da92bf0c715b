// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a real Form1 the way a person does: mouse clicks on the palette, the
// view cells and the buttons, typing into the boxes, and the menu items.
#include "ScriptedDialogs.h"
#include "ui/Form1.h"
#include "ui/ViewCell.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace qvetest {

using namespace qve;

// The window's caption with no file and nothing unsaved; a file's name and the
// star of unsaved changes stand before it.
inline const QString kEditor = QStringLiteral("やっつけQuorvel Editor 0.17");

struct FormDriver {
    qvetest::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Form1> form;

    FormDriver() {
        auto scripted = std::make_unique<qvetest::ScriptedDialogs>();
        dialogs = scripted.get();
        form = std::make_unique<Form1>(std::move(scripted));
    }

    template <typename T> T* Find(const QString& name) const {
        T* widget = form->findChild<T*>(name);
        if (!widget) {
            qFatal("no control named %s", qPrintable(name));
        }
        return widget;
    }
    Editor& editor() const { return form->editor(); }
    const ChipStat& Chip(int m) const { return editor().Map()[static_cast<size_t>(m)]; }

    void Palette(int tool) const {
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("Command1_%1").arg(tool)),
                          Qt::LeftButton);
    }
    void Cell(int index) const {
        QTest::mouseClick(form->Chip(index), Qt::LeftButton, {}, QPoint(17, 17));
    }
    // A Chip on the marker east of the core: the smallest unsaved change, and
    // the current chip after it.
    void AddChip() const {
        Palette(kTypeChip);
        Cell(61);
    }
    void Press(const QString& button) const {
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }
    void Type(const QString& box, const QString& text) const {
        QLineEdit* edit = Find<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Keys for ASCII; what an input method commits for the rest (full width).
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                edit->insert(QString(c));
            }
        }
    }
    QString Text(const QString& box) const { return Find<QLineEdit>(box)->text(); }
    void Menu(const QString& item) const { Find<QAction>(item)->trigger(); }
    // Shows the window and waits until it is the active one, so that keys and
    // the focus reach it as they reach a window a person works in.
    void ShowActive() const {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
};

} // namespace qvetest
