// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace qve {

namespace {

// The access ACL as the system keeps it among a file's extended attributes.
constexpr const char* kAclAttribute = "system.posix_acl_access";
// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
// Set by tests only (SetCommitWatch).
CommitWatch commitWatch = nullptr;
// Commits from two threads (a save and the recovery copy's writer) take turns,
// so that each puts back the signal handlers it found.
std::mutex commitTurns;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// In a sticky folder that everyone may write in (such as /tmp), anyone can leave
// a link under a name another user is about to write, and so aim that user's
// write at a file of the link maker's choice. The system follows such a link only
// when it is the writer's own or the folder owner's; the commit follows links by
// itself, so it keeps the same rule whatever the system's own setting. 0 or the
// system's error; a link the rule forbids gives EACCES.
int MayFollow(const std::string& link, const struct stat& linkStat) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return errno;
    }
    constexpr mode_t kOpenToAll = S_ISVTX | S_IWOTH;
    if ((folder.st_mode & kOpenToAll) != kOpenToAll || linkStat.st_uid == ::geteuid() ||
        linkStat.st_uid == folder.st_uid) {
        return 0;
    }
    return EACCES;
}

// The file a name finally stands for: a symbolic link, or a chain of them, is
// followed to its end, also when that end does not exist yet (a dangling link
// is written through, so the file it names is created and the link stays).
// 0 or the system's error; a loop gives ELOOP.
int FollowLinks(std::string& path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        if (const int err = MayFollow(path, st)) {
            return err;
        }
        std::string content(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), content.data(), content.size());
        if (n < 0) {
            return errno;
        }
        content.resize(static_cast<size_t>(n));
        path = !content.empty() && content[0] == '/' ? content : FolderOf(path) + "/" + content;
    }
    return ELOOP;
}

// While a commit runs, a request to end the program (SIGTERM, SIGINT, SIGHUP)
// is held, so that no temporary file is left behind, and acted on as soon as
// the commit has renamed or removed it. A handler records the signal rather
// than a blocked mask, since a process-wide signal may be delivered to any of
// the toolkit's threads. A signal the program ignores stays ignored.
class HeldSignals {
  public:
    HeldSignals() {
        pending_ = 0;
        struct sigaction hold {};
        hold.sa_handler = &HeldSignals::Hold;
        sigemptyset(&hold.sa_mask);
        for (int sig : kSignals) {
            sigaddset(&hold.sa_mask, sig);
        }
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], nullptr, &saved_[i]);
            installed_[i] =
                saved_[i].sa_handler != SIG_IGN && ::sigaction(kSignals[i], &hold, nullptr) == 0;
        }
        IgnoreFileSizeSignal();
    }
    ~HeldSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            if (installed_[i]) {
                ::sigaction(kSignals[i], &saved_[i], nullptr);
            }
        }
        if (pending_ != 0) {
            ::raise(pending_);
        }
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    static void Hold(int sig) { pending_ = sig; }
    static inline volatile std::sig_atomic_t pending_ = 0;

    struct sigaction saved_[std::size(kSignals)]{};
    bool installed_[std::size(kSignals)]{};
};

// Closes a descriptor and removes the temporary file unless the commit got
// through to the rename.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    // Created next to the target so that the rename stays inside one file system.
    // The name is short whatever the target's is, so a long target name fails at
    // the rename and not halfway.
    int Create(const std::string& folder, mode_t mode) {
        static std::mt19937 rng{std::random_device{}()};
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = ".qve-";
            for (int i = 0; i < 8; ++i) {
                name.push_back(kChars[rng() % (sizeof(kChars) - 1)]);
            }
            name += ".tmp";
            std::string candidate = folder + "/" + name;
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                // Moved, not copied: nothing between the creation and this line
                // may fail, or the file would be left behind unnamed here.
                path = std::move(candidate);
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    int fd = -1;
    std::string path;
};

// A value whose size the system tells first (an attribute, the list of a
// file's attribute names), asked for again should it grow in between; 0, or
// the system's error.
template <class Get> int ReadSized(std::string& value, const Get& get) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) {
            return errno;
        }
        value.resize(static_cast<size_t>(size));
        const ssize_t got = get(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
}

int GetAttribute(const std::string& path, const char* name, std::string& value) {
    return ReadSized(value, [&](char* buffer, size_t size) {
        return ::getxattr(path.c_str(), name, buffer, size);
    });
}

// Everything a replaced file keeps besides its contents.
struct Access {
    struct stat st {};
    bool hasAcl = false;
    std::string acl; // the access ACL's attribute value, when hasAcl
    std::vector<std::pair<std::string, std::string>> attributes; // all others
};

// The access of the file at path. Attributes this process may not read are
// left out, like those it may not set; the access ACL never is: unknown, it
// fails the commit rather than be lost.
int ReadAccess(const std::string& path, Access& access) {
    if (::stat(path.c_str(), &access.st) != 0) {
        return errno;
    }
    if (const int err = GetAttribute(path, kAclAttribute, access.acl)) {
        if (err != ENODATA && err != ENOTSUP) {
            return err;
        }
    } else {
        access.hasAcl = true;
    }
    std::string names;
    if (const int err = ReadSized(names, [&](char* buffer, size_t size) {
            return ::listxattr(path.c_str(), buffer, size);
        })) {
        return err == ENOTSUP ? 0 : err;
    }
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        // File capabilities are a right to run with privileges, which new
        // contents never inherit (as the set-id bits); the ACLs go their own way.
        if (name == kAclAttribute || name == "system.posix_acl_default" ||
            name == "security.capability") {
            continue;
        }
        std::string value;
        if (const int err = GetAttribute(path, name.c_str(), value)) {
            if (err == ENODATA || err == EACCES || err == EPERM) {
                continue;
            }
            return err;
        }
        access.attributes.emplace_back(name, std::move(value));
    }
    return 0;
}

// Gives the new file the access of the old one. The owner and group where this
// process may give them (root may; an ordinary user may keep a group it belongs
// to), otherwise the new file is the writer's, as with any editor. The extended
// attributes this process may set. The permission bits, but never set-user-id,
// set-group-id or sticky: new contents must not inherit the right to run with
// someone else's privileges. Last the access ACL exactly as it was, or none
// when the old file had none (the temporary file may have taken one from its
// folder's default ACL): the ACL decides what the mode's group bits mean.
FileResult GiveAccess(int fd, const Access& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (now.st_uid != old.st.st_uid || now.st_gid != old.st.st_gid) {
        if (::fchown(fd, old.st.st_uid, old.st.st_gid) != 0) {
            if (errno != EPERM) {
                return FileResult::FromErrno(errno);
            }
            if (now.st_gid != old.st.st_gid &&
                ::fchown(fd, static_cast<uid_t>(-1), old.st.st_gid) != 0 && errno != EPERM) {
                return FileResult::FromErrno(errno);
            }
        }
    }
    for (const auto& [name, value] : old.attributes) {
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 && errno != EPERM &&
            errno != EACCES && errno != ENOTSUP) {
            return FileResult::FromErrno(errno);
        }
    }
    // With an ACL the mode's group bits are its mask: setting the ACL after the
    // mode leaves both exactly as the old file had them.
    if (::fchmod(fd, old.st.st_mode & 0777) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (old.hasAcl) {
        if (::fsetxattr(fd, kAclAttribute, old.acl.data(), old.acl.size(), 0) != 0) {
            return FileResult::Failure(FileProblem::AclNotKept, std::strerror(errno));
        }
    } else if (::fremovexattr(fd, kAclAttribute) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return FileResult::FromErrno(errno);
    }
    return FileResult::Success();
}

// The access a new file gets where nothing was before is what the system gives
// a file created there (the umask, or the folder's default ACL): learned from an
// empty file created for the purpose and removed again, since the temporary
// file itself is created for its owner only.
int ReadNewFileAccess(const std::string& folder, Access& access) {
    TempFile probe;
    if (const int err = probe.Create(folder, 0666)) {
        return err;
    }
    return ReadAccess(probe.path, access);
}

// Makes the rename itself durable; a folder that refuses fsync loses nothing
// that the rename has not already made visible, so a failure here is ignored.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileResult FileResult::FromErrno(int err) {
    return Failure(FileProblem::System, std::strerror(err));
}

FileResult FileResult::FromReadErrno(int err) {
    return err == EAGAIN || err == EWOULDBLOCK
               ? Failure(FileProblem::ReadWouldWait, std::strerror(err))
               : FromErrno(err);
}

ssize_t ReadSome(int fd, char* to, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, to, size);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

FileResult WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileResult::FromErrno(errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return FileResult::Success();
}

void SetCommitWatch(CommitWatch watch) {
    commitWatch = watch;
}

FileResult CommitFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return FileResult::FromErrno(ENOENT);
    }
    std::string target = path;
    if (const int err = FollowLinks(target)) {
        return FileResult::FromErrno(err);
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        // A name too long or a folder that cannot be searched fails here,
        // before anything is written.
        return FileResult::FromErrno(errno);
    }
    if (existed && S_ISDIR(old.st_mode)) {
        return FileResult::FromErrno(EISDIR);
    }
    if (existed && !S_ISREG(old.st_mode)) {
        // A device or a pipe would be replaced by a plain file, not written to.
        return FileResult::Failure(FileProblem::NotRegularFile);
    }
    // The rename needs only the folder's permission; the file is replaced only
    // where opening it for writing would have been allowed (mode bits, owner,
    // ACLs, a read-only mount), as the user expects of a protected file.
    if (existed && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return FileResult::FromErrno(errno);
    }
    const std::string folder = FolderOf(target);

    const std::lock_guard turn(commitTurns);
    const HeldSignals held;
    Access access;
    if (const int err = existed ? ReadAccess(target, access) : ReadNewFileAccess(folder, access)) {
        return FileResult::FromErrno(err);
    }
    // For its owner only until it has the new contents and the access of the
    // file it replaces: nobody else may open it on the way and read on.
    TempFile temp;
    if (const int err = temp.Create(folder, 0600)) {
        return FileResult::FromErrno(err);
    }
    if (FileResult written = WriteAll(temp.fd, bytes); !written.ok()) {
        return written;
    }
    if (commitWatch != nullptr) {
        commitWatch(temp.path);
    }
    if (FileResult given = GiveAccess(temp.fd, access); !given.ok()) {
        return given;
    }
    if (::fsync(temp.fd) != 0) {
        return FileResult::FromErrno(errno);
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        return FileResult::FromErrno(errno);
    }
    temp.path.clear();
    SyncFolder(folder);
    return FileResult::Success();
}

FileResult CommitPrivateFile(int folderFd, const std::string& name, std::string_view bytes) {
    const std::string temp = name + ".tmp";
    const std::lock_guard turn(commitTurns);
    const HeldSignals held;
    // A temporary file of an earlier commit that was cut short is this
    // commit's to replace; unlinkat removes a link itself, never its target.
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = ::openat(folderFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd < 0 && (errno != EEXIST || ::unlinkat(folderFd, temp.c_str(), 0) != 0)) {
            return FileResult::FromErrno(errno);
        }
    }
    if (fd < 0) {
        return FileResult::FromErrno(EEXIST);
    }
    // The umask may take bits away from 0600, never add them; the mode is set
    // so that the owner can always read the copy back.
    FileResult result = WriteAll(fd, bytes);
    if (result.ok() && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)) {
        result = FileResult::FromErrno(errno);
    }
    if (::close(fd) != 0 && result.ok()) {
        result = FileResult::FromErrno(errno);
    }
    if (result.ok() && ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) != 0) {
        result = FileResult::FromErrno(errno);
    }
    if (!result.ok()) {
        ::unlinkat(folderFd, temp.c_str(), 0);
        return result;
    }
    ::fsync(folderFd);
    return result;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileResult ReadOnlyFile::Open(const std::string& path) {
    // O_NONBLOCK: opening a pipe picked by mistake would otherwise wait for a
    // writer, and it stays on: a plain file whose read waits for data (a kernel
    // message queue) then fails its read with EAGAIN instead of hanging the
    // program. Only plain files are read: a device could block or never end.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        return FileResult::FromErrno(errno);
    }
    // A refused file is closed again at once, whatever refused it.
    const auto refuse = [this](FileResult reason) {
        ::close(fd_);
        fd_ = -1;
        return reason;
    };
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        return refuse(FileResult::FromErrno(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(S_ISDIR(st.st_mode) ? FileResult::FromErrno(EISDIR)
                                          : FileResult::Failure(FileProblem::NotRegularFile));
    }
    size_ = static_cast<size_t>(st.st_size);
    return FileResult::Success();
}

WholeFile ReadWholeFile(const std::string& path, size_t limit) {
    ReadOnlyFile file;
    if (FileResult opened = file.Open(path); !opened.ok()) {
        return {std::move(opened), {}, 0};
    }
    return ReadWholeOpenFile(file.Fd(), file.Size(), limit);
}

WholeFile ReadWholeOpenFile(int fd, size_t size, size_t limit) {
    WholeFile whole;
    if (size > limit) {
        whole.result = FileResult::FromErrno(EFBIG);
        return whole;
    }
    std::string& bytes = whole.bytes;
    bytes.reserve(size);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ReadSome(fd, chunk, sizeof chunk);
        if (n < 0) {
            whole.result = FileResult::FromReadErrno(errno);
            whole.failedLine = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
            return whole;
        }
        if (n == 0) {
            return whole;
        }
        // A file that grows while it is read is refused beyond the limit too.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            whole.result = FileResult::FromErrno(EFBIG);
            return whole;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace qve
