// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The platform's standard Open, Save As and colour dialogs and its message box,
// behind the Dialogs interface that the file and colour commands ask through.
#include "commands/Dialogs.h"

class QWidget;

namespace qve {

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    std::optional<std::string> ShowOpen(const CommonDialog& dlg) override;
    std::optional<std::string> ShowSave(const CommonDialog& dlg) override;
    std::optional<uint32_t> ShowColor(uint32_t initial) override;
    using Dialogs::ShowMessage;
    void ShowMessage(const std::string& text, const std::string& details) override;
    SaveAnswer AskSaveChanges(const LeavingQuestion& question) override;
    StoreAnswer AskStoreTyping(const std::vector<std::string>& unstoredBoxes) override;
    RestoreAnswer AskRestore(const RestoreOffer& offer) override;
    bool AskRemoveCopy() override;

  private:
    QWidget* parent_;
};

} // namespace qve
