// SPDX-License-Identifier: GPL-3.0-or-later
#include "Recovery.h"

#include "io/Messages.h"
#include "io/ProjectFile.h"
#include "model/NumText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace qve {

namespace {

// qve's line on standard error about its recovery copy.
std::string RecoveryNoteLine(const std::string& text) {
    return "qve: 復元用のコピー: " + text;
}

using namespace std::chrono_literals;

// A copy is handed over once the editing has rested this long...
constexpr auto kQuiet = 2s;
// ...or, while the editing goes on without a rest, this long after the first
// change not handed over yet; never twice within kGap.
constexpr auto kLongest = 5s;
constexpr auto kGap = 2s;
// The side file holds a number and a file name, and is read back up to this
// size; a name that would not fit (no file can be opened by such a name) is
// not kept. The copy itself is a project file, read back as the project file
// reader reads any: however large the writer made it.
constexpr size_t kInfoLimit = 1 << 16;
// qve and qve/recovery are the program's own folders.
constexpr int kOwnFolders = 2;

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return home;
    }
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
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
    std::string text = IntText(current) + "\n";
    if (text.size() + projectPath.size() <= kInfoLimit) {
        text += projectPath;
    }
    return text;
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
    // No file name holds a NUL byte: such a side file names no file.
    std::string path = text.substr(newline + 1);
    if (path.find('\0') == std::string::npos) {
        left.projectPath = std::move(path);
    }
}

// The files of one copy in the folder, by the part of their names after the id.
constexpr std::string_view kCopy = ".qve";
constexpr std::string_view kInfo = ".info";
constexpr std::string_view kLock = ".lock";
constexpr std::string_view kTemp = ".tmp";

bool Newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

std::chrono::milliseconds CopyDueIn(const ChangeTimes& times, RecoveryClock::time_point now) {
    const RecoveryClock::time_point due =
        std::max(times.lastHandOver + kGap,
                 std::min(times.lastChange + kQuiet, times.firstChange + kLongest));
    if (due <= now) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::ceil<std::chrono::milliseconds>(due - now);
}

std::string RecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string base =
        state != nullptr && state[0] == '/' ? std::string(state) : HomeFolder() + "/.local/state";
    return base + "/qve/recovery";
}

RecoveryCopy::RecoveryCopy(std::string folder, double version, RecoveryReports reports)
    : folderPath_(std::move(folder)), version_(version), reports_(std::move(reports)) {
    writer_ = std::thread([this] { Run(); });
}

RecoveryCopy::~RecoveryCopy() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
    // The lock of an editor that leaves no copy goes with it.
    if (lock_.Held() && folder_.IsOpen() && !folder_.Has(id_ + std::string(kCopy))) {
        folder_.Remove(id_ + std::string(kInfo));
        folder_.Remove(id_ + std::string(kLock));
    }
}

std::string RecoveryCopy::CopyPath() const {
    std::lock_guard lock(mutex_);
    return id_.empty() ? std::string() : folderPath_ + "/" + id_ + std::string(kCopy);
}

void RecoveryCopy::NoteChange(RecoveryClock::time_point now) {
    if (!changesWaiting_) {
        changesWaiting_ = true;
        times_.firstChange = now;
    }
    times_.lastChange = now;
}

void RecoveryCopy::HandOver(const ChipMap& map, int16_t current, const std::string& projectPath,
                            RecoveryClock::time_point now) {
    changesWaiting_ = false;
    mayHaveCopy_ = true;
    times_.lastHandOver = now;
    {
        std::lock_guard lock(mutex_);
        if (!latest_) {
            latest_ = std::make_unique<ChipMap>();
        }
        CopyMap(map, *latest_);
        latestCurrent_ = current;
        latestPath_ = projectPath;
        latestWaiting_ = true;
        remove_ = false; // a copy still to be removed is written over instead
    }
    wake_.notify_all();
}

void RecoveryCopy::Discard() {
    changesWaiting_ = false;
    if (!mayHaveCopy_) {
        return; // nothing kept: no wake-up on a click of a saved model
    }
    mayHaveCopy_ = false;
    {
        std::lock_guard lock(mutex_);
        latestWaiting_ = false;
        remove_ = true;
    }
    wake_.notify_all();
}

void RecoveryCopy::Flush() {
    std::unique_lock lock(mutex_);
    wake_.notify_all();
    idle_.wait(lock, [this] { return !latestWaiting_ && !remove_ && !busy_; });
}

void RecoveryCopy::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (remove_) {
            remove_ = false;
            busy_ = true;
            writtenInfo_.clear();
            writtenCopy_.clear();
            const std::string id = id_;
            lock.unlock();
            RemoveCopy(id);
            lock.lock();
            busy_ = false;
            continue;
        }
        if (latestWaiting_) {
            latestWaiting_ = false;
            // Made from the slot while it is held: the slot is free again
            // once the texts stand.
            std::string info = InfoText(latestCurrent_, latestPath_);
            std::string copy = ProjectText(*latest_, version_);
            if (info == writtenInfo_ && copy == writtenCopy_) {
                continue;
            }
            busy_ = true;
            lock.unlock();
            const bool written = WriteCopy(info, copy);
            lock.lock();
            busy_ = false;
            if (written) {
                writtenInfo_ = std::move(info);
                writtenCopy_ = std::move(copy);
            }
            continue;
        }
        idle_.notify_all();
        if (stop_) {
            return;
        }
        wake_.wait(lock);
    }
}

PrivateFolder* RecoveryCopy::OpenFolder(std::string& refused) {
    std::lock_guard lock(folderMutex_);
    if (folder_.IsOpen()) {
        return &folder_;
    }
    std::string failedAt;
    if (const FileResult why = folder_.Open(folderPath_, kOwnFolders, failedAt); !why.ok()) {
        refused = RecoveryFolderRefusedText(failedAt, why);
        Note(RecoveryNoteLine(refused));
        return nullptr;
    }
    return &folder_;
}

void RecoveryCopy::Note(const std::string& line) {
    std::lock_guard lock(reportMutex_);
    if (noted_.insert(line).second && reports_.line) {
        reports_.line(line);
    }
}

void RecoveryCopy::NotWritten(const std::string& what) {
    Note(RecoveryNoteLine(what));
    std::lock_guard lock(reportMutex_);
    if (!notWrittenSaid_) {
        notWrittenSaid_ = true;
        if (reports_.notWritten) {
            reports_.notWritten(RecoveryNotWrittenText(what));
        }
    }
}

// The lock is made and taken before the first copy is written, so a copy is
// never seen without a living editor's lock on it; the side file comes first,
// so a copy is never seen without the name it was proposed for.
bool RecoveryCopy::WriteCopy(const std::string& info, const std::string& copy) {
    std::string refused;
    PrivateFolder* folder = OpenFolder(refused);
    if (folder == nullptr) {
        NotWritten(refused);
        return false;
    }
    std::string id;
    {
        std::lock_guard lock(mutex_);
        id = id_;
    }
    if (id.empty()) {
        FolderLock lock;
        // A name in use (or one a starting editor tidied away while it was
        // being made) is tried again under another; a folder that refuses
        // every name is said.
        constexpr int kNames = 64;
        for (int tries = 1;; ++tries) {
            id = RandomId();
            FileResult why;
            const std::string name = id + std::string(kLock);
            const auto state = folder->Lock(name, true, lock, why);
            if (state == PrivateFolder::LockState::Taken) {
                break;
            }
            if (state != PrivateFolder::LockState::Exists || tries == kNames) {
                NotWritten(
                    WriteErrorText(folder->PathOf(name), state == PrivateFolder::LockState::Exists
                                                             ? FileResult::FromErrno(EEXIST)
                                                             : why));
                return false;
            }
        }
        std::lock_guard guard(mutex_);
        id_ = id;
        lock_ = std::move(lock);
    }
    for (const auto& [name, bytes] :
         {std::pair{id + std::string(kInfo), &info}, std::pair{id + std::string(kCopy), &copy}}) {
        if (const FileResult why = folder->Write(name, *bytes); !why.ok()) {
            NotWritten(WriteErrorText(folder->PathOf(name), why));
            return false;
        }
    }
    return true;
}

void RecoveryCopy::RemoveCopy(const std::string& id) {
    std::string refused;
    PrivateFolder* folder = id.empty() ? nullptr : OpenFolder(refused);
    if (folder != nullptr) {
        folder->Remove(id + std::string(kCopy));
        folder->Remove(id + std::string(kInfo));
    }
}

// The files of one id in the folder.
struct RecoveryCopy::LeftFiles {
    bool copy = false;
    bool info = false;
    bool lock = false;
    bool lockMade = false;          // a lock being made, or one a crash cut short
    std::vector<std::string> temps; // a write cut short
    struct timespec changed {};
};

std::map<std::string, RecoveryCopy::LeftFiles> RecoveryCopy::ListLeft(PrivateFolder& folder) {
    std::string ownId;
    {
        std::lock_guard lock(mutex_);
        ownId = id_;
    }
    const PrivateFolder::Listing listing = folder.List();
    for (const auto& [name, why] : listing.refused) {
        Note(RecoveryNoteLine(RecoveryFileSkippedText(folder.PathOf(name), why)));
    }
    std::map<std::string, LeftFiles> left;
    for (const PrivateFolder::Entry& entry : listing.files) {
        const std::string& name = entry.name;
        // A commit of an earlier version of the copy's writer, cut short.
        if (name.starts_with(".qve-") && name.ends_with(kTemp)) {
            folder.Remove(name);
            continue;
        }
        const size_t dot = name.find('.');
        if (dot == 0 || dot == std::string::npos || name.compare(0, dot, ownId) == 0) {
            continue;
        }
        LeftFiles& files = left[name.substr(0, dot)];
        const std::string_view kind = std::string_view(name).substr(dot);
        if (kind == kCopy) {
            files.copy = true;
            files.changed = entry.changed;
        } else if (kind == kInfo) {
            files.info = true;
        } else if (kind == kLock) {
            files.lock = true;
        } else if (kind.ends_with(kTemp)) {
            files.lockMade |= kind == std::string(kLock) + std::string(kTemp);
            files.temps.push_back(name);
        }
    }
    return left;
}

void RecoveryCopy::RemoveStray(PrivateFolder& folder, const std::string& id,
                               const LeftFiles& files) {
    // A living editor's lock is there, locked, before anything else of its
    // copy, and a lock is made locked under its temporary name: whatever of the
    // two is there is locked first, and kept if it is held.
    FolderLock lock;
    FileResult why;
    const std::string lockName = id + std::string(kLock);
    const std::string held = files.lock       ? lockName
                             : files.lockMade ? lockName + std::string(kTemp)
                                              : std::string();
    if (!held.empty() && folder.Lock(held, false, lock, why) != PrivateFolder::LockState::Taken) {
        return;
    }
    for (const std::string& temp : files.temps) {
        folder.Remove(temp);
    }
    if (files.info) {
        folder.Remove(id + std::string(kInfo));
    }
    if (files.lock) {
        folder.Remove(lockName);
    }
}

std::optional<LeftCopy> RecoveryCopy::TakeLeft(PrivateFolder& folder, const std::string& id,
                                               const LeftFiles& files) {
    LeftCopy left;
    FileResult why;
    const std::string lockName = id + std::string(kLock);
    auto state = folder.Lock(lockName, false, left.lock, why);
    const bool made = state == PrivateFolder::LockState::Missing;
    if (made) {
        state = folder.Lock(lockName, true, left.lock, why);
    }
    if (state == PrivateFolder::LockState::Refused) {
        Note(RecoveryNoteLine(RecoveryFileSkippedText(folder.PathOf(lockName), why)));
    }
    if (state != PrivateFolder::LockState::Taken) {
        return std::nullopt; // a living editor's, or another starting editor's now
    }
    const std::string copyName = id + std::string(kCopy);
    ReadResult read = ReadError::CannotOpenFile(why);
    if (const int fd = folder.OpenToRead(copyName, why); fd >= 0) {
        read = ReadProjectOpenFile(fd, version_);
        ::close(fd);
    } else {
        read = ReadError::CannotOpenFile(why);
    }
    if (const auto* error = std::get_if<ReadError>(&read)) {
        // Gone meanwhile (another editor removed it) says nothing; a damaged
        // copy is named and left as it was, with no lock beside it that was not
        // there before.
        if (folder.Has(copyName)) {
            Note(RecoveryNoteLine(ReadRefusalLine(folder.PathOf(copyName), *error)));
        }
        if (made) {
            folder.Remove(lockName);
        }
        return std::nullopt;
    }
    for (const std::string& temp : files.temps) {
        folder.Remove(temp);
    }
    left.id = id;
    left.map = std::move(std::get<std::unique_ptr<ChipMap>>(read));
    left.changed = files.changed.tv_sec;
    if (const WholeFile info = folder.Read(id + std::string(kInfo), kInfoLimit); info.result.ok()) {
        ReadInfo(info.bytes, left);
    }
    return left;
}

std::optional<LeftCopy> RecoveryCopy::TakeNewestLeft() {
    std::string refused;
    PrivateFolder* folder = OpenFolder(refused);
    if (folder == nullptr) {
        return std::nullopt;
    }
    const std::map<std::string, LeftFiles> left = ListLeft(*folder);
    // What has no copy can never be offered: removed unless a living editor
    // holds it. The copies are offered newest first.
    std::vector<std::pair<std::string, const LeftFiles*>> offers;
    for (const auto& [id, files] : left) {
        if (files.copy) {
            offers.emplace_back(id, &files);
        } else {
            RemoveStray(*folder, id, files);
        }
    }
    std::sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) {
        return Newer(a.second->changed, b.second->changed);
    });
    // Holding one lock at a time: the first that can be locked and read.
    for (const auto& [id, files] : offers) {
        if (std::optional<LeftCopy> taken = TakeLeft(*folder, id, *files)) {
            return taken;
        }
    }
    return std::nullopt;
}

void RecoveryCopy::Remove(LeftCopy& left) {
    std::string refused;
    if (PrivateFolder* folder = OpenFolder(refused)) {
        folder->Remove(left.id + std::string(kCopy));
        folder->Remove(left.id + std::string(kInfo));
        folder->Remove(left.id + std::string(kLock));
    }
    left.lock.Release();
}

void RecoveryCopy::Adopt(LeftCopy& left) {
    Flush();
    std::string ownId;
    FolderLock ownLock;
    {
        std::lock_guard lock(mutex_);
        ownId = std::exchange(id_, left.id);
        ownLock = std::exchange(lock_, std::move(left.lock));
        writtenInfo_.clear();
        writtenCopy_.clear();
    }
    mayHaveCopy_ = true;
    std::string refused;
    PrivateFolder* folder = ownId.empty() ? nullptr : OpenFolder(refused);
    if (folder != nullptr) {
        for (std::string_view kind : {kCopy, kInfo, kLock}) {
            folder->Remove(ownId + std::string(kind));
        }
    }
}

} // namespace qve
