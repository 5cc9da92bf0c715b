// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateFolder.h"

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qve {

namespace {

// Why an entry that stat describes is no file of the user's own; success for
// one that is.
FileResult OwnFileProblem(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) {
        return FileResult::Failure(FileProblem::SymbolicLink);
    }
    if (!S_ISREG(st.st_mode)) {
        return FileResult::Failure(FileProblem::NotRegularFile);
    }
    if (st.st_uid != ::geteuid()) {
        return FileResult::Failure(FileProblem::OtherOwner);
    }
    return FileResult::Success();
}

// Makes every missing folder of path, each for the user alone; the folders
// that are there already are left as they are.
int MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) {
            return 0;
        }
    }
}

} // namespace

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileResult PrivateFolder::Open(const std::string& path, int owned, std::string& failedAt) {
    // The folder and the `owned` ones above it, last first.
    std::vector<std::string> names;
    std::string base = path;
    for (int i = 0; i < owned; ++i) {
        const size_t slash = base.find_last_of('/');
        if (slash == std::string::npos) {
            failedAt = path;
            return FileResult::FromErrno(EINVAL);
        }
        names.push_back(base.substr(slash + 1));
        base = slash == 0 ? "/" : base.substr(0, slash);
    }
    failedAt = base;
    if (const int err = MakeFolders(base)) {
        return FileResult::FromErrno(err);
    }
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FileResult::FromErrno(errno);
    }
    std::string here = base == "/" ? std::string() : base;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        here += "/" + *name;
        failedAt = here;
        if (::mkdirat(fd, name->c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            ::close(fd);
            return FileResult::FromErrno(err);
        }
        const int next =
            ::openat(fd, name->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int err = errno;
        struct stat st {};
        FileResult why;
        if (next < 0) {
            const bool link =
                ::fstatat(fd, name->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            why =
                link ? FileResult::Failure(FileProblem::SymbolicLink) : FileResult::FromErrno(err);
        } else if (::fstat(next, &st) != 0) {
            why = FileResult::FromErrno(errno);
        } else if (st.st_uid != ::geteuid()) {
            why = FileResult::Failure(FileProblem::OtherOwner);
        } else if ((st.st_mode & 07777) != 0700 && ::fchmod(next, 0700) != 0) {
            why = FileResult::FromErrno(errno);
        }
        ::close(fd);
        if (!why.ok()) {
            if (next >= 0) {
                ::close(next);
            }
            return why;
        }
        fd = next;
    }
    failedAt.clear();
    fd_ = fd;
    path_ = path;
    return FileResult::Success();
}

PrivateFolder::Listing PrivateFolder::List() const {
    Listing listing;
    // A descriptor of its own: a listing reads on from its own position.
    const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return listing;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue; // gone meanwhile
        }
        if (FileResult why = OwnFileProblem(st); !why.ok()) {
            listing.refused.emplace_back(name, std::move(why));
        } else {
            listing.files.push_back({name, st.st_mtim});
        }
    }
    ::closedir(dir);
    return listing;
}

int PrivateFolder::OpenOwnFile(const std::string& name, int flags, FileResult& why,
                               int& err) const {
    err = 0;
    // O_NONBLOCK: a pipe put under the name must not hold the open.
    const int fd =
        ::openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        err = errno;
        why = err == ELOOP ? FileResult::Failure(FileProblem::SymbolicLink)
                           : FileResult::FromErrno(err);
        return -1;
    }
    struct stat st {};
    why = ::fstat(fd, &st) != 0 ? FileResult::FromErrno(errno) : OwnFileProblem(st);
    if (!why.ok()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int PrivateFolder::OpenToRead(const std::string& name, FileResult& why) const {
    int err = 0;
    return OpenOwnFile(name, O_RDONLY, why, err);
}

WholeFile PrivateFolder::Read(const std::string& name, size_t limit) const {
    WholeFile whole;
    int err = 0;
    const int fd = OpenOwnFile(name, O_RDONLY, whole.result, err);
    if (fd < 0) {
        return whole;
    }
    struct stat st {};
    ::fstat(fd, &st);
    whole = ReadWholeOpenFile(fd, static_cast<size_t>(st.st_size), limit);
    ::close(fd);
    return whole;
}

FileResult PrivateFolder::Write(const std::string& name, std::string_view bytes) const {
    return CommitPrivateFile(fd_, name, bytes);
}

void PrivateFolder::Remove(const std::string& name) const {
    ::unlinkat(fd_, name.c_str(), 0);
}

bool PrivateFolder::Has(const std::string& name) const {
    struct stat st {};
    return ::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {

std::function<void(PrivateFolder::LockStep)>& LockStepHook() {
    static std::function<void(PrivateFolder::LockStep)> hook;
    return hook;
}

void LockStepDone(PrivateFolder::LockStep step) {
    if (const auto& hook = LockStepHook()) {
        hook(step);
    }
}

} // namespace

void PrivateFolder::SetLockStepHook(std::function<void(LockStep)> hook) {
    LockStepHook() = std::move(hook);
}

bool PrivateFolder::Names(const std::string& name, int fd) const {
    struct stat named {};
    struct stat open {};
    return ::fstatat(fd_, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

PrivateFolder::LockState PrivateFolder::Lock(const std::string& name, bool create, FolderLock& lock,
                                             FileResult& why) const {
    if (create) {
        return MakeLock(name, lock, why);
    }
    int err = 0;
    const int fd = OpenOwnFile(name, O_RDWR, why, err);
    if (fd < 0) {
        return err == ENOENT ? LockState::Missing : LockState::Refused;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return LockState::Held;
        }
        why = FileResult::FromErrno(err);
        return LockState::Refused;
    }
    // The editor that held it may have removed it just before letting go:
    // what is locked then is a file of no name, and name is no one's lock.
    if (!Names(name, fd)) {
        ::close(fd);
        return LockState::Missing;
    }
    lock = FolderLock(fd);
    return LockState::Taken;
}

PrivateFolder::LockState PrivateFolder::MakeLock(const std::string& name, FolderLock& lock,
                                                 FileResult& why) const {
    const std::string temp = name + ".tmp";
    int err = 0;
    const int fd = OpenOwnFile(temp, O_RDWR | O_CREAT | O_EXCL, why, err);
    if (fd < 0) {
        // Another editor is making the same lock.
        return err == EEXIST ? LockState::Exists : LockState::Refused;
    }
    LockStepDone(LockStep::Made);
    // Until it is locked, a starting editor may take the temporary file for
    // one a crash left, and remove it: then it is no lock of anyone's, and the
    // one who makes it tries again under another name.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            return LockState::Exists; // that editor's, to remove
        }
        ::unlinkat(fd_, temp.c_str(), 0);
        why = FileResult::FromErrno(err);
        return LockState::Refused;
    }
    if (!Names(temp, fd)) {
        ::close(fd);
        return LockState::Exists;
    }
    LockStepDone(LockStep::Locked);
    // Put in place only if no lock stands there yet, never over one.
    if (::renameat2(fd_, temp.c_str(), fd_, name.c_str(), RENAME_NOREPLACE) != 0) {
        err = errno;
        // A file system without that flag: a second name, then the first goes.
        if (err == EINVAL && ::linkat(fd_, temp.c_str(), fd_, name.c_str(), 0) == 0) {
            err = 0;
        }
        ::unlinkat(fd_, temp.c_str(), 0);
        if (err != 0) {
            ::close(fd);
            // Taken away meanwhile (see above), or a lock stands there.
            if (err == EEXIST || err == ENOENT) {
                return LockState::Exists;
            }
            why = FileResult::FromErrno(err);
            return LockState::Refused;
        }
    }
    lock = FolderLock(fd);
    return LockState::Taken;
}

} // namespace qve
