// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recovery.h"

#include "io/FileAccess.h"
#include "io/Messages.h"
#include "io/ProjectFile.h"
#include "model/NumText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qve {

namespace {

using namespace std::chrono_literals;

// A copy is handed over once the editing has rested this long...
constexpr auto kQuiet = 2s;
// ...or, while the editing goes on without a rest, this long after the first
// change not handed over yet; never twice within kGap.
constexpr auto kLongest = 5s;
constexpr auto kGap = 2s;
// The side file holds a number and a file name.
constexpr size_t kInfoLimit = 1 << 16;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

// Every missing folder on the way is made, private to the user; the last one
// is made private also when it was there already.
int MakePrivateFolder(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return errno;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ENOTDIR;
    }
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        return errno;
    }
    return 0;
}

std::string RandomId() {
    std::random_device random;
    const uint64_t bits = (static_cast<uint64_t>(random()) << 32) ^ random();
    return std::to_string(::getpid()) + "-" + HexText(static_cast<uint32_t>(bits)) +
           HexText(static_cast<uint32_t>(bits >> 32));
}

// The side file: the current chip on the first line, then the project file's
// name as its bytes, to the end.
std::string InfoText(int16_t current, const std::string& projectPath) {
    return IntText(current) + "\n" + projectPath;
}

void ReadInfo(const std::string& text, LeftCopy& left) {
    const size_t newline = text.find('\n');
    if (newline == std::string::npos) {
        return;
    }
    int current = kCoreCell;
    const auto [end, error] = std::from_chars(text.data(), text.data() + newline, current);
    if (error == std::errc{} && end == text.data() + newline && InMap(current)) {
        left.current = static_cast<int16_t>(current);
    }
    left.projectPath = text.substr(newline + 1);
}

} // namespace

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string base =
        state != nullptr && state[0] == '/' ? std::string(state) : HomeFolder() + "/.local/state";
    return base + "/qve/recovery";
}

RecoveryCopy::RecoveryCopy(std::string folder, double version, Report report)
    : folder_(std::move(folder)), version_(version), report_(std::move(report)),
      spare_(std::make_unique<ChipMap>()) {
    writer_ = std::thread([this] { Run(); });
}

RecoveryCopy::~RecoveryCopy() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    if (lockFd_ != -1) {
        struct stat st {};
        if (::stat(CopyPath().c_str(), &st) != 0) {
            ::unlink((folder_ + "/" + id_ + ".lock").c_str());
        }
        ::close(lockFd_);
    }
}

std::string RecoveryCopy::CopyPath() const {
    return id_.empty() ? std::string() : folder_ + "/" + id_ + ".qve";
}

void RecoveryCopy::Changed() {
    const Clock::time_point now = Clock::now();
    if (!dirty_) {
        dirty_ = true;
        firstChange_ = now;
    }
    lastChange_ = now;
}

std::chrono::milliseconds RecoveryCopy::CopyDueIn() const {
    const Clock::time_point due =
        std::max(lastKeep_ + kGap, std::min(lastChange_ + kQuiet, firstChange_ + kLongest));
    const Clock::time_point now = Clock::now();
    if (due <= now) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::ceil<std::chrono::milliseconds>(due - now);
}

void RecoveryCopy::Keep(const ChipMap& map, int16_t current, const std::string& projectPath) {
    dirty_ = false;
    lastKeep_ = Clock::now();
    {
        std::lock_guard lock(mutex_);
        kept_ = true;
        if (!pending_) {
            pending_ = spare_ ? std::move(spare_) : std::make_unique<ChipMap>();
        }
        CopyMap(map, *pending_);
        pendingCurrent_ = current;
        pendingPath_ = projectPath;
    }
    wake_.notify_all();
}

void RecoveryCopy::Discard() {
    dirty_ = false;
    {
        std::lock_guard lock(mutex_);
        if (!kept_) {
            return;
        }
        kept_ = false;
        if (pending_) {
            spare_ = std::move(pending_);
        }
        discard_ = true;
    }
    wake_.notify_all();
}

void RecoveryCopy::Flush() {
    std::unique_lock lock(mutex_);
    wake_.notify_all();
    idle_.wait(lock, [this] { return !pending_ && !discard_ && !busy_; });
}

void RecoveryCopy::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (discard_) {
            discard_ = false;
            busy_ = true;
            lock.unlock();
            RemoveFiles();
            lock.lock();
            busy_ = false;
            continue;
        }
        if (pending_) {
            WriteOne(lock);
            continue;
        }
        idle_.notify_all();
        if (stop_) {
            return;
        }
        wake_.wait(lock);
    }
}

void RecoveryCopy::WriteOne(std::unique_lock<std::mutex>& lock) {
    std::unique_ptr<ChipMap> map = std::move(pending_);
    const int16_t current = pendingCurrent_;
    const std::string projectPath = pendingPath_;
    busy_ = true;
    lock.unlock();

    // The copy on the disk holds this model already: nothing to write.
    if (written_ && written_->current == current && written_->projectPath == projectPath &&
        SameModel(written_->map, *map)) {
        lock.lock();
        busy_ = false;
        if (!spare_) {
            spare_ = std::move(map);
        }
        return;
    }

    // Why the copy was not written, and the file or folder it failed at.
    FileResult why = PrepareFiles();
    std::string failedPath = folder_;
    if (why.ok()) {
        const std::string base = folder_ + "/" + id_;
        // The side file first: a copy found without it still opens, as a
        // model of no file yet.
        for (const auto& [path, bytes] : {std::pair{base + ".info", InfoText(current, projectPath)},
                                          std::pair{base + ".qve", ProjectText(*map, version_)}}) {
            why = CommitFile(path, bytes);
            if (!why.ok()) {
                failedPath = path;
                break;
            }
            ::chmod(path.c_str(), 0600);
        }
    }
    const bool written = why.ok();

    if (written) {
        if (!written_) {
            written_ = std::make_unique<Written>();
        }
        CopyMap(*map, written_->map);
        written_->current = current;
        written_->projectPath = projectPath;
    }
    lock.lock();
    busy_ = false;
    if (!spare_) {
        spare_ = std::move(map);
    }
    if (!written && !reported_) {
        reported_ = true;
        const std::string line = RecoveryNoteLine(WriteErrorText(failedPath, why));
        lock.unlock();
        if (report_) {
            report_(line);
        }
        lock.lock();
    }
}

// The lock file is made and locked before the first copy is written, so a copy
// is never seen without a living editor's lock on it.
FileResult RecoveryCopy::PrepareFiles() {
    {
        std::lock_guard lock(mutex_);
        if (lockFd_ != -1) {
            return FileResult::Success();
        }
    }
    if (const int err = MakePrivateFolder(folder_); err != 0) {
        return FileResult::FromErrno(err);
    }
    const std::string id = RandomId();
    const std::string lockPath = folder_ + "/" + id + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd == -1) {
        return FileResult::FromErrno(errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const FileResult why = FileResult::FromErrno(errno);
        ::close(fd);
        ::unlink(lockPath.c_str());
        return why;
    }
    std::lock_guard lock(mutex_);
    id_ = id;
    lockFd_ = fd;
    return FileResult::Success();
}

void RecoveryCopy::RemoveFiles() {
    written_.reset();
    std::string base;
    {
        std::lock_guard lock(mutex_);
        if (id_.empty()) {
            return;
        }
        base = folder_ + "/" + id_;
    }
    ::unlink((base + ".qve").c_str());
    ::unlink((base + ".info").c_str());
}

std::optional<LeftCopy> RecoveryCopy::TakeNewestLeft() {
    struct Candidate {
        std::string id;
        struct timespec mtime;
        int fd;
    };
    std::vector<Candidate> found;
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".qve") != 0) {
                continue;
            }
            const std::string id = name.substr(0, name.size() - 4);
            if (id == id_) {
                continue;
            }
            struct stat st {};
            if (::stat((folder_ + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                continue;
            }
            const std::string lockPath = folder_ + "/" + id + ".lock";
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd == -1) {
                continue;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd); // a living editor's copy
                continue;
            }
            found.push_back({id, st.st_mtim, fd});
        }
        ::closedir(dir);
    }
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.mtime.tv_sec != b.mtime.tv_sec ? a.mtime.tv_sec > b.mtime.tv_sec
                                                : a.mtime.tv_nsec > b.mtime.tv_nsec;
    });
    std::optional<LeftCopy> taken;
    for (Candidate& candidate : found) {
        if (taken) {
            ::close(candidate.fd); // waits for a later start
            continue;
        }
        const std::string base = folder_ + "/" + candidate.id;
        ReadResult read = ReadProjectFile(base + ".qve", version_);
        if (const auto* error = std::get_if<ReadError>(&read)) {
            if (report_) {
                report_(RecoveryNoteLine(ReadRefusalLine(base + ".qve", *error)));
            }
            ::close(candidate.fd);
            continue;
        }
        LeftCopy left;
        left.id = candidate.id;
        left.map = std::move(std::get<std::unique_ptr<ChipMap>>(read));
        left.lockFd = candidate.fd;
        if (const WholeFile info = ReadWholeFile(base + ".info", kInfoLimit); info.result.ok()) {
            ReadInfo(info.bytes, left);
        }
        taken = std::move(left);
    }
    return taken;
}

void RecoveryCopy::Remove(LeftCopy& left) {
    const std::string base = folder_ + "/" + left.id;
    ::unlink((base + ".qve").c_str());
    ::unlink((base + ".info").c_str());
    ::unlink((base + ".lock").c_str());
    if (left.lockFd != -1) {
        ::close(left.lockFd);
        left.lockFd = -1;
    }
}

void RecoveryCopy::Adopt(LeftCopy& left) {
    std::lock_guard lock(mutex_);
    if (lockFd_ != -1) {
        ::close(lockFd_);
        ::unlink((folder_ + "/" + id_ + ".lock").c_str());
    }
    id_ = left.id;
    lockFd_ = left.lockFd;
    left.lockFd = -1;
    // The adopted files are this editor's own now: saved or discarded before
    // its first copy is due, the model must not be offered again.
    kept_ = true;
    written_.reset();
}

} // namespace qve
