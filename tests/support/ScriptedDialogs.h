// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the commands' dialogs from a script and records what was asked, so the
// tests drive the real commands without a person at the screen.
#include "commands/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvetest {

class ScriptedDialogs : public qve::Dialogs {
  public:
    // Answers in the order the dialogs open; nullopt, or no answer left: the
    // user cancels.
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<uint32_t>> colourAnswers;
    // What each dialog was opened with, in order: the whole dialog object, and
    // its proposed name and title alone.
    std::vector<qve::CommonDialog> shown;
    std::vector<std::string> proposedNames;
    std::vector<std::string> titles;
    std::vector<uint32_t> colourOpenedOn;
    std::vector<std::string> messages;
    std::vector<std::string> messageDetails; // one for each message, empty when it had none
    std::function<void()> onMessage;         // runs while the modal box would be open
    // Answers to "save the changes first?" in order; Cancel when none is left.
    std::deque<qve::SaveAnswer> saveAnswers;
    int saveQuestions = 0;
    std::vector<qve::LeavingQuestion> leavingQuestions;
    // Answers to "store the typing first?" in order; Cancel when none is left.
    std::deque<qve::StoreAnswer> storeAnswers;
    std::vector<std::vector<std::string>> storeQuestions; // the boxes each named
    // Answers to the offer of a recovery copy in order; Restore when none is
    // left. Then to "remove it for good?" in order; No when none is left.
    std::deque<qve::RestoreAnswer> restoreAnswers;
    int restoreQuestions = 0;
    std::vector<qve::RestoreOffer> restoreOffers;
    std::deque<bool> removeAnswers;
    int removeQuestions = 0;
    // What each Save As dialog was told it may replace without asking.
    std::vector<std::string> ownFiles;

    std::optional<std::string> ShowOpen(const qve::CommonDialog& dlg) override { return File(dlg); }
    std::optional<std::string> ShowSave(const qve::CommonDialog& dlg) override {
        ownFiles.push_back(dlg.OwnFile);
        return File(dlg);
    }
    qve::SaveAnswer AskSaveChanges(const qve::LeavingQuestion& question) override {
        ++saveQuestions;
        leavingQuestions.push_back(question);
        return Take(saveAnswers, qve::SaveAnswer::Cancel);
    }
    qve::StoreAnswer AskStoreTyping(const std::vector<std::string>& boxes) override {
        storeQuestions.push_back(boxes);
        return Take(storeAnswers, qve::StoreAnswer::Cancel);
    }
    qve::RestoreAnswer AskRestore(const qve::RestoreOffer& offer) override {
        ++restoreQuestions;
        restoreOffers.push_back(offer);
        return Take(restoreAnswers, qve::RestoreAnswer::Restore);
    }
    bool AskRemoveCopy() override {
        ++removeQuestions;
        return Take(removeAnswers, false);
    }
    std::optional<uint32_t> ShowColor(uint32_t initial) override {
        colourOpenedOn.push_back(initial);
        return Next(colourAnswers);
    }
    using qve::Dialogs::ShowMessage;
    void ShowMessage(const std::string& text, const std::string& details) override {
        messages.push_back(text);
        messageDetails.push_back(details);
        if (onMessage) {
            onMessage();
        }
    }

  private:
    template <typename T> static T Take(std::deque<T>& answers, T otherwise) {
        if (answers.empty()) {
            return otherwise;
        }
        const T answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> File(const qve::CommonDialog& dlg) {
        shown.push_back(dlg);
        proposedNames.push_back(dlg.FileName);
        titles.push_back(dlg.Title);
        return Next(fileAnswers);
    }
    template <typename T> static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace qvetest
