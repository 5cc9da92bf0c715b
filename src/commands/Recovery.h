// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery copy: while the model has unsaved changes, a project file of it
// is kept in a folder of the user's own, so that a crash, a kill or a power cut
// loses at most the last few seconds of work. One editor keeps one copy; beside
// it lie the name of the project file it belongs to and a lock that the editor
// holds for as long as it runs, which tells a living editor's copy from one that
// an ended editor left behind.
//
// Editing never waits for the disk: a change only notes its time (Changed);
// a little after the last change, at most once every two seconds, the window
// hands over a copy of the map (Keep), and a writer thread of its own turns it
// into a project file and commits it.
#include "io/FileAccess.h"
#include "model/ChipStat.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qve {

// The folder of the recovery copies: $XDG_STATE_HOME/qve/recovery, or
// ~/.local/state/qve/recovery when that is unset or not an absolute path.
std::string RecoveryFolder();

// A copy an ended editor left, found at start and locked so that no other
// editor offers it at the same time.
struct LeftCopy {
    std::string id;          // the names in the folder are id + ".qve", ".info", ".lock"
    std::string projectPath; // the project file it belongs to; empty for none
    int16_t current = kCoreCell;
    std::unique_ptr<ChipMap> map;
    int lockFd = -1;
};

class RecoveryCopy {
  public:
    // Where a failed write is reported, once per run (standard error in the
    // editor).
    using Report = std::function<void(const std::string& line)>;

    RecoveryCopy(std::string folder, double version, Report report);
    // A copy still waiting is written before the writer stops: the program ends
    // without having saved or discarded the changes (a session that ended),
    // and the copy keeps them. A copy that was discarded is gone.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // On the editor's thread, after every change while changes are unsaved:
    // notes the time and nothing more, so a click costs no more than without
    // the copy.
    void Changed();
    // How long until a copy of the model is due (zero: now): a little after the
    // last change, or a few seconds after the first change not yet handed over
    // while the editing goes on, and never within two seconds of the last one.
    std::chrono::milliseconds CopyDueIn() const;
    // Hands a copy of the model to the writer, which writes it at once. A model
    // the same as the one written last is not written again.
    void Keep(const ChipMap& map, int16_t current, const std::string& projectPath);
    // The changes were saved or discarded: the copy is removed.
    void Discard();
    // Blocks until every write and removal asked for so far is done, the
    // waiting time skipped; for tests and for a session that ends.
    void Flush();

    // The newest copy that an ended editor left in the folder and that can be
    // read, locked for this editor; nullopt when there is none. A copy that
    // cannot be read is named through report and left where it is.
    std::optional<LeftCopy> TakeNewestLeft();
    // Removes a left copy (the user did not want it back).
    void Remove(LeftCopy& left);
    // Continues with a left copy's files as this editor's own (the user took
    // it back): its lock stays held, and the next write replaces it.
    void Adopt(LeftCopy& left);

    // For the tests: the folder and this editor's copy, once it has one.
    const std::string& Folder() const { return folder_; }
    std::string CopyPath() const;

  private:
    using Clock = std::chrono::steady_clock;

    void Run();
    void WriteOne(std::unique_lock<std::mutex>& lock);
    FileResult PrepareFiles();
    void RemoveFiles();

    const std::string folder_;
    const double version_;
    Report report_;

    // Owned by the writer: what the copy on the disk holds, so that the same
    // model is not written twice.
    struct Written {
        ChipMap map;
        int16_t current = kCoreCell;
        std::string projectPath;
    };
    std::unique_ptr<Written> written_;

    // Owned by the editor's thread: changes not yet handed over.
    bool dirty_ = false;
    std::chrono::steady_clock::time_point firstChange_{};
    std::chrono::steady_clock::time_point lastChange_{};
    std::chrono::steady_clock::time_point lastKeep_{};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Guarded by mutex_.
    std::unique_ptr<ChipMap> pending_;
    std::unique_ptr<ChipMap> spare_;
    int16_t pendingCurrent_ = kCoreCell;
    std::string pendingPath_;
    bool kept_ = false; // something was kept since the last discard
    bool discard_ = false;
    bool stop_ = false;
    bool busy_ = false;
    std::string id_;
    int lockFd_ = -1;
    bool reported_ = false;

    std::thread writer_;
};

} // namespace qve
