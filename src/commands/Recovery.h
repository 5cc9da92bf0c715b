// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery copy: while the model has unsaved changes, a project file of it
// is kept in a folder of the user's own, so that a crash, a kill or a power cut
// loses at most the last few seconds of work. One editor keeps one copy; beside
// it lie the name of the project file it belongs to and a lock that the editor
// holds for as long as it runs, which tells a living editor's copy from one that
// an ended editor left behind. The copy holds unsaved work and nothing else:
// once the changes it holds are saved or discarded it is removed, whether this
// editor wrote it or took it back at start.
//
// This is the policy: when a copy is due, which left copy to offer, when to drop
// one. The folder itself, and every file in it, is reached through the file
// boundary's PrivateFolder.
//
// Editing never waits for the disk: a change only notes its time (NoteChange);
// a little after the last change, at most once every two seconds, the window
// hands over a copy of the map (HandOver) into the writer's one slot, and a writer
// thread of its own turns the latest map there into a project file and commits
// it.
#include "io/FileAccess.h"
#include "io/PrivateFolder.h"
#include "model/ChipStat.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace qve {

// The folder of the recovery copies: $XDG_STATE_HOME/qve/recovery, or
// ~/.local/state/qve/recovery when that is unset or not an absolute path. Its
// last two folders, qve and recovery, must be the user's own.
std::string RecoveryFolder();

using RecoveryClock = std::chrono::steady_clock;

// The times a copy's timing depends on: the first change not handed over yet,
// the last change, and the last hand-over (the clock's epoch for none).
struct ChangeTimes {
    RecoveryClock::time_point firstChange{};
    RecoveryClock::time_point lastChange{};
    RecoveryClock::time_point lastHandOver{};
};
// How long after now a copy of changes not handed over yet is due (zero: now):
// a little after the last change, or a few seconds after the first change while
// the editing goes on, and never within two seconds of the last hand-over.
std::chrono::milliseconds CopyDueIn(const ChangeTimes& times, RecoveryClock::time_point now);

// A copy an ended editor left, found at start and locked so that no other
// editor offers it at the same time.
struct LeftCopy {
    std::string id;          // the names in the folder are id + ".qve", ".info", ".lock"
    std::string projectPath; // the project file it was proposed for; empty for none
    int16_t current = kCoreCell;
    std::unique_ptr<ChipMap> map;
    std::time_t changed = 0; // when the copy was last written: its last change
    FolderLock lock;
};

// Where the recovery copy tells what went wrong.
struct RecoveryReports {
    // A line for standard error; each line once a run.
    std::function<void(const std::string& line)> line;
    // The copy could not be written: the window's message, once a run. Called
    // on the writer's thread.
    std::function<void(const std::string& text)> notWritten;
};

class RecoveryCopy {
  public:
    RecoveryCopy(std::string folder, double version, RecoveryReports reports);
    // A copy still waiting is written before the writer stops: the program ends
    // without having saved or discarded the changes (a session that ended),
    // and the copy keeps them. A copy that was discarded is gone.
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // On the editor's thread, after every change while changes are unsaved:
    // notes the time and nothing more, so a click costs no more than without
    // the copy.
    void NoteChange(RecoveryClock::time_point now);
    // CopyDueIn of the changes noted so far.
    std::chrono::milliseconds CopyDueIn(RecoveryClock::time_point now) const {
        return qve::CopyDueIn(times_, now);
    }
    // Puts a copy of the model into the writer's slot, over whatever waited
    // there, and wakes the writer. A model the same as the one written last is
    // not written again.
    void HandOver(const ChipMap& map, int16_t current, const std::string& projectPath,
                  RecoveryClock::time_point now);
    // The changes were saved or discarded: the copy is removed, whatever the
    // writer is doing, and a copy still waiting is dropped.
    void Discard();
    // Blocks until every write and removal asked for so far is done; for tests
    // and for a session that ends.
    void Flush();

    // The newest copy that an ended editor left in the folder and that can be
    // read, locked for this editor; nullopt when there is none. Left copies
    // are tried newest first, one lock at a time. What can never be offered
    // and no living editor holds (temporary files, a side file or a lock
    // without its copy) is removed on the way; a copy that cannot be read is
    // named through the reports and left as it is.
    std::optional<LeftCopy> TakeNewestLeft();
    // Removes a left copy (the user did not want it back).
    void Remove(LeftCopy& left);
    // Continues with a left copy's files as this editor's own (the user took
    // it back): its lock stays held, the next write replaces it, and saving or
    // discarding the changes removes it.
    void Adopt(LeftCopy& left);

    // For the tests: this editor's copy, once it has one.
    std::string CopyPath() const;

  private:
    // TakeNewestLeft's steps: the left files by id (this editor's own and what
    // can never be a copy's left out), removing files of an id without a copy
    // unless a living editor holds them, and taking one copy: locked, read.
    struct LeftFiles;
    std::map<std::string, LeftFiles> ListLeft(PrivateFolder& folder);
    static void RemoveStray(PrivateFolder& folder, const std::string& id, const LeftFiles& files);
    std::optional<LeftCopy> TakeLeft(PrivateFolder& folder, const std::string& id,
                                     const LeftFiles& files);

    void Run();
    // The writer's work, outside the lock.
    bool WriteCopy(const std::string& info, const std::string& copy);
    void RemoveCopy(const std::string& id);
    // The folder, opened (and made) at first use; nullptr, with why in
    // refused, while it cannot be used.
    PrivateFolder* OpenFolder(std::string& refused);
    void Note(const std::string& line);
    void NotWritten(const std::string& what);

    const std::string folderPath_;
    const double version_;
    const RecoveryReports reports_;

    // Owned by the editor's thread.
    ChangeTimes times_;
    bool changesWaiting_ = false; // changed since the last HandOver
    bool mayHaveCopy_ = false;    // kept or adopted since the last Discard

    std::mutex folderMutex_;
    PrivateFolder folder_; // opened under folderMutex_, then only used

    std::mutex reportMutex_;
    std::set<std::string> noted_;
    bool notWrittenSaid_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Guarded by mutex_: the one slot of the latest map, the writer's orders
    // and state, and this editor's copy.
    std::unique_ptr<ChipMap> latest_;
    int16_t latestCurrent_ = kCoreCell;
    std::string latestPath_;
    bool latestWaiting_ = false;
    bool remove_ = false;
    bool stop_ = false;
    bool busy_ = false;
    std::string id_;
    FolderLock lock_;
    // What the copy on the disk holds, so that the same is not written twice.
    std::string writtenInfo_;
    std::string writtenCopy_;

    std::thread writer_;
};

} // namespace qve
