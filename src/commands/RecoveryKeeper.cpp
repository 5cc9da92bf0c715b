// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/RecoveryKeeper.h"

#include "commands/Dialogs.h"
#include "commands/Document.h"
#include "commands/FileCommands.h"

#include <optional>
#include <utility>

namespace qve {

RecoveryKeeper::RecoveryKeeper(Document& document, Clock clock)
    : document_(document), clock_(std::move(clock)) {
    listener_ = document_.Listen([this] { Changed(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    document_.Unlisten(listener_);
}

void RecoveryKeeper::Enable(std::unique_ptr<RecoveryCopy> copy,
                            std::unique_ptr<RecoveryTimer> timer) {
    copy_ = std::move(copy);
    timer_ = std::move(timer);
    Changed();
}

bool RecoveryKeeper::HasUnsavedWork() const {
    return !letGo_ && document_.HasUnsavedChanges();
}

void RecoveryKeeper::HandOverNow(RecoveryClock::time_point now) {
    copy_->HandOver(document_.editor->Map(), document_.editor->CurChip(), document_.project.Path(),
                    now);
}

void RecoveryKeeper::Changed() {
    if (!copy_ || letGo_) {
        return;
    }
    // A change only notes its time, so that a click costs no more than without
    // the copy; the copy is handed over when it is due.
    if (document_.HasUnsavedChanges()) {
        const auto now = clock_();
        copy_->NoteChange(now);
        if (!timer_->Waiting()) {
            timer_->Start(copy_->CopyDueIn(now));
        }
    } else {
        copy_->Discard();
    }
}

void RecoveryKeeper::Due() {
    if (!copy_ || !HasUnsavedWork()) {
        return;
    }
    const auto now = clock_();
    if (const std::chrono::milliseconds due = copy_->CopyDueIn(now); due.count() > 0) {
        timer_->Start(due);
    } else {
        HandOverNow(now);
    }
}

void RecoveryKeeper::Flush() {
    if (!copy_) {
        return;
    }
    if (HasUnsavedWork()) {
        HandOverNow(clock_());
    }
    copy_->Flush();
}

void RecoveryKeeper::End() {
    Flush();
    // The writer ends here, before whatever it reports to goes.
    copy_.reset();
    timer_.reset();
}

void RecoveryKeeper::OfferLeftCopy(Dialogs& dialogs) {
    if (!copy_) {
        return;
    }
    std::optional<LeftCopy> left = copy_->TakeNewestLeft();
    if (!left) {
        return;
    }
    const RestoreOffer offer{left->projectPath, left->changed};
    for (;;) {
        switch (dialogs.AskRestore(offer)) {
        case RestoreAnswer::Restore:
            RestoreModel(document_, *left->map, left->current, left->projectPath);
            copy_->Adopt(*left);
            return;
        case RestoreAnswer::Later:
            // The lock goes with left; the copy waits, as it is, for the next start.
            return;
        case RestoreAnswer::Remove:
            if (dialogs.AskRemoveCopy()) {
                copy_->Remove(*left);
                return;
            }
            break; // not removed after all: the offer again
        }
    }
}

bool RecoveryKeeper::MayLeave(Dialogs& dialogs) {
    if (!letGo_ && !MayDropChanges(document_, dialogs)) {
        return false;
    }
    // Saved, discarded, or nothing unsaved: no copy is left behind.
    letGo_ = true;
    if (copy_) {
        copy_->Discard();
    }
    return true;
}

} // namespace qve
