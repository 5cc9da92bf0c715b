#pragma once
// Answers the window's dialogs from a script and records what was asked, so the
// tests drive the real commands without a person at the screen.
#include "commands/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace qve {

class ScriptedDialogs : public Dialogs {
  public:
    std::deque<std::optional<std::string>> fileAnswers; // nullopt: the user cancels
    std::deque<std::optional<uint32_t>> colourAnswers;  // nullopt: the user cancels
    std::vector<std::string> proposedNames;
    std::vector<std::string> titles;
    std::vector<uint32_t> colourOpenedOn;
    std::vector<std::string> messages;

    std::optional<std::string> ShowOpen(const CommonDialog& dlg) override { return File(dlg); }
    std::optional<std::string> ShowSave(const CommonDialog& dlg) override { return File(dlg); }
    std::optional<uint32_t> ShowColor(uint32_t initial) override {
        colourOpenedOn.push_back(initial);
        if (colourAnswers.empty())
            return std::nullopt;
        auto answer = colourAnswers.front();
        colourAnswers.pop_front();
        return answer;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

  private:
    std::optional<std::string> File(const CommonDialog& dlg) {
        proposedNames.push_back(dlg.FileName);
        titles.push_back(dlg.Title);
        if (fileAnswers.empty())
            return std::nullopt;
        auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

} // namespace qve
