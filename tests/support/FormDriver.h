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
    ChipStat& Chip(int m) const { return editor().MapChip[static_cast<size_t>(m)]; }

    void Palette(int tool) const {
        QTest::mouseClick(Find<QPushButton>(QStringLiteral("Command1_%1").arg(tool)),
                          Qt::LeftButton);
    }
    void Cell(int index) const {
        QTest::mouseClick(form->Chip(index), Qt::LeftButton, {}, QPoint(17, 17));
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
};

} // namespace qvetest
