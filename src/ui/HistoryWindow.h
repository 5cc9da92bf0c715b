// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Edit > "履歴": the open model's states since it was opened or made new,
// newest first, each with its time and what changed. Choosing a state and
// "この状態に戻す" asks the window to bring it back; the list follows every
// change of the document while the window is open.
#include "commands/Document.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace qve {

class HistoryWindow : public QDialog {
    Q_OBJECT

  public:
    HistoryWindow(Document& document, QWidget* parent);
    ~HistoryWindow() override;

  signals:
    // State index (0 the oldest) is to be brought back.
    void restoreRequested(size_t index);

  private:
    void Refill();
    void Restore();

    Document& document_;
    int listener_ = -1;
    QListWidget* list_ = nullptr;
    QPushButton* restore_ = nullptr;
};

} // namespace qve
