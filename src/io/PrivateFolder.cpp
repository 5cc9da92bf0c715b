// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateFolder.h"

#include <cerrno>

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

PrivateFolder::LockState PrivateFolder::Lock(const std::string& name, bool create, FolderLock& lock,
                                             FileResult& why) const {
    int err = 0;
    const int fd = OpenOwnFile(name, O_RDWR | (create ? O_CREAT | O_EXCL : 0), why, err);
    if (fd < 0) {
        if (err == (create ? EEXIST : ENOENT)) {
            return create ? LockState::Exists : LockState::Missing;
        }
        return LockState::Refused;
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
    lock = FolderLock(fd);
    return LockState::Taken;
}

} // namespace qve
