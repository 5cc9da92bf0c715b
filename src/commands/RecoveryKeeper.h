// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What becomes of the model's unsaved work while the window edits it and when
// the window goes: a listener of the document that notes each change for the
// recovery copy and hands a copy of the model over when it is due, the offer of
// a copy an ended editor left, and the question asked when the model leaves
// (the window closes, the desktop session ends). It knows no window: the window
// gives it a timer and the tests give it their own, with their own clock.
#include "commands/Recovery.h"

#include <chrono>
#include <functional>
#include <memory>

namespace qve {

class Dialogs;
class Document;

// A single-shot timer that calls the keeper back (RecoveryKeeper::Due) once,
// delay after Start; a Start while it waits replaces the wait.
class RecoveryTimer {
  public:
    virtual ~RecoveryTimer() = default;
    virtual void Start(std::chrono::milliseconds delay) = 0;
    // A call is asked for and not made yet.
    virtual bool Waiting() const = 0;
};

class RecoveryKeeper {
  public:
    using Clock = std::function<RecoveryClock::time_point()>;
    // Listens to document from now on; keeps no copy until Enable.
    explicit RecoveryKeeper(Document& document, Clock clock = &RecoveryClock::now);
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Keeps a copy of the unsaved work in copy from now on (starting from the
    // model as it is now), handed over when timer calls Due.
    void Enable(std::unique_ptr<RecoveryCopy> copy, std::unique_ptr<RecoveryTimer> timer);
    RecoveryCopy* copy() const { return copy_.get(); }

    // The timer's call: hands the model over when a copy is due, or waits again
    // for as long as it is not due yet.
    void Due();
    // Hands the unsaved work over now, whether due or not, and waits until the
    // copy is written: a session that ends, and the tests.
    void Flush();
    // The program ends without the changes saved or discarded (a session that
    // ended without a question): the copy keeps them; its writer stops here.
    void End();

    // Offers the newest copy that an ended editor left: brings it back (the
    // model then continues it as its own copy), leaves it for the next start,
    // or removes it once the user confirms.
    void OfferLeftCopy(Dialogs& dialogs);

    // Going now would lose work: unsaved changes that the user has not let go.
    bool HasUnsavedWork() const;
    // The model leaves (the window closes, the session ends): unsaved changes
    // are asked about. Saved, discarded or none: the work is let go, no copy is
    // kept any more and nothing asks again; true. False: the user cancelled.
    bool MayLeave(Dialogs& dialogs);

  private:
    void Changed();
    void HandOverNow(RecoveryClock::time_point now);

    Document& document_;
    const Clock clock_;
    int listener_ = -1;
    std::unique_ptr<RecoveryCopy> copy_;
    std::unique_ptr<RecoveryTimer> timer_;
    // The changes were let go (MayLeave): the copy is gone for good.
    bool letGo_ = false;
};

} // namespace qve
