// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder of the user's own for files that only the user's editors write and
// read (the recovery copies). The folder is used only when it and the folders
// just above it that the program names for itself are real folders, not links,
// owned by the effective user and closed to everyone else (0700). Every file in
// it is then reached through the folder's open descriptor, a link is never
// followed, and a file that is no plain file of the user's own is refused, so
// nothing that someone else placed there, or swapped the folder for, is ever
// read, written or locked.
#include "io/FileAccess.h"

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qve {

// A lock on one file of the folder, held for as long as the object lives.
class FolderLock {
  public:
    FolderLock() = default;
    explicit FolderLock(int fd) : fd_(fd) {}
    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { Release(); }

    bool Held() const { return fd_ >= 0; }
    void Release();

  private:
    int fd_ = -1;
};

class PrivateFolder {
  public:
    PrivateFolder() = default;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    // Opens the folder at path, making whatever is missing of it (0700). The
    // last `owned` names of path (the folder itself and the ones above it that
    // belong to the program) must be folders, not links, owned by the effective
    // user, and are made 0700; the folders above them are the user's own
    // business. On failure the folder stays closed and failedAt names the
    // folder that was refused or could not be made.
    FileResult Open(const std::string& path, int owned, std::string& failedAt);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // The full name of a file in the folder, for messages.
    std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

    struct Entry {
        std::string name;
        struct timespec changed {}; // last modification
    };
    struct Listing {
        std::vector<Entry> files; // plain files of the user's own
        // Everything else in the folder but "." and "..": links, folders,
        // devices, and files of other users, with why each is refused.
        std::vector<std::pair<std::string, FileResult>> refused;
    };
    Listing List() const;

    // The whole of a plain file of the user's own, refused beyond limit.
    WholeFile Read(const std::string& name, size_t limit) const;
    // A plain file of the user's own, open for reading as the caller reads it
    // (and closes it); -1, with why, when it is none.
    int OpenToRead(const std::string& name, FileResult& why) const;
    // Replaces (or creates) the file name with bytes, for the user alone.
    FileResult Write(const std::string& name, std::string_view bytes) const;
    // Removes the file name (a link itself, never what it names); gone already
    // is no failure.
    void Remove(const std::string& name) const;
    // True when name is there (as anything).
    bool Has(const std::string& name) const;

    // How taking a lock went.
    enum class LockState {
        Taken,   // lock holds it
        Held,    // another process holds it
        Missing, // there is no such file, and create was false
        Exists,  // create was true, and the file was made meanwhile by another
        Refused, // why says what: a link, not a plain file, another user's, ...
    };
    // Takes the exclusive lock of the file name without waiting. With create,
    // the file is made (0600) and must not exist yet; otherwise it must. A lock
    // file is never seen unlocked under its name: it is made and locked under
    // name + ".tmp" and only then put in place, so that an editor starting
    // meanwhile never takes a living editor's new lock for litter. A lock taken
    // on a file that lost its name meanwhile (another editor removed it while
    // this one waited) is no lock on name: Missing.
    LockState Lock(const std::string& name, bool create, FolderLock& lock, FileResult& why) const;

    // The steps of making a lock, for the tests that start another editor in
    // between: the file is made under its temporary name, then locked there,
    // then put in place.
    enum class LockStep { Made, Locked };
    // Called on every lock made after the step, on the thread that makes it;
    // an empty function for none. Set it only while no lock is being made.
    static void SetLockStepHook(std::function<void(LockStep)> hook);

  private:
    // Opens name for reading or locking without following a link, and checks
    // that it is a plain file of the user's own; -1 with why otherwise (and
    // the system's error number in err when the open itself failed).
    int OpenOwnFile(const std::string& name, int flags, FileResult& why, int& err) const;
    // True when name still names the file open as fd.
    bool Names(const std::string& name, int fd) const;
    LockState MakeLock(const std::string& name, FolderLock& lock, FileResult& why) const;

    int fd_ = -1;
    std::string path_;
};

} // namespace qve
