// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/HistoryWindow.h"

#include "ui/Fonts.h"
#include "ui/Texts.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qve {

HistoryWindow::HistoryWindow(Document& document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(texts::kHistory);
    // The main window's font: the desktop's default face draws the Japanese of
    // some rows through another fallback, at another size, than others.
    setFont(WindowFont());
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("historyList"));
    list_->setAccessibleName(texts::kHistory);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(texts::kRestoreState, QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("restore"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(buttons);
    connect(restore_, &QPushButton::clicked, this, &HistoryWindow::Restore);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(list_, &QListWidget::itemActivated, this, &HistoryWindow::Restore);
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { restore_->setEnabled(row > 0); });
    resize(360, 420);
    listener_ = document_.Listen([this] { Refill(); });
    Refill();
}

HistoryWindow::~HistoryWindow() {
    document_.Unlisten(listener_);
}

void HistoryWindow::Refill() {
    // Row 0 is the model as it stands; the chosen state stays chosen while
    // newer ones come in above it.
    const History& history = document_.history();
    const int chosenFromOldest =
        list_->currentRow() >= 0 ? list_->count() - 1 - list_->currentRow() : -1;
    list_->clear();
    for (size_t i = history.size(); i-- > 0;) {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(history.When(i));
        list_->addItem(when.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") +
                       texts::FromUtf8(history.Words(i)));
    }
    const int count = list_->count();
    list_->setCurrentRow(
        chosenFromOldest >= 0 && chosenFromOldest < count ? count - 1 - chosenFromOldest : 0);
    restore_->setEnabled(list_->currentRow() > 0);
}

void HistoryWindow::Restore() {
    const int row = list_->currentRow();
    if (row <= 0) {
        return; // the model as it stands
    }
    const auto index = static_cast<size_t>(list_->count() - 1 - row);
    emit restoreRequested(index);
    list_->setCurrentRow(0);
}

} // namespace qve
