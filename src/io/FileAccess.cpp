#include "FileAccess.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qve {

namespace {

constexpr const char* kNotRegularFile = "通常のファイルではありません";

std::string Reason(int err) {
    return std::strerror(err);
}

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
    int Create(const std::filesystem::path& folder) {
        static std::mt19937 rng{std::random_device{}()};
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = ".qve-";
            for (int i = 0; i < 8; ++i) {
                name.push_back(kChars[rng() % (sizeof(kChars) - 1)]);
            }
            name += ".tmp";
            const std::string candidate = (folder / name).string();
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                path = candidate;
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

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Makes the rename itself durable; a folder that refuses fsync loses nothing
// that the rename has not already made visible, so a failure here is ignored.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> CommitFile(const std::string& pathText, std::string_view bytes) {
    if (pathText.empty()) {
        return Reason(ENOENT);
    }
    std::filesystem::path target(pathText);
    std::error_code ec;
    // Saving through a symbolic link replaces the file it points to, not the link.
    if (std::filesystem::is_symlink(target, ec) && std::filesystem::exists(target, ec)) {
        auto resolved = std::filesystem::canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) {
        // A name too long or a folder that cannot be searched fails here,
        // before anything is written.
        return Reason(errno);
    }
    if (existed && S_ISDIR(old.st_mode)) {
        return Reason(EISDIR);
    }
    if (existed && !S_ISREG(old.st_mode)) {
        // A device or a pipe would be replaced by a plain file, not written to.
        return std::string(kNotRegularFile);
    }
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    TempFile temp;
    if (const int err = temp.Create(folder)) {
        return Reason(err);
    }
    if (existed) {
        // The new contents keep the permissions the user gave the old file.
        ::fchmod(temp.fd, old.st_mode & 07777);
    }
    if (const int err = WriteAll(temp.fd, bytes)) {
        return Reason(err);
    }
    if (::fsync(temp.fd) != 0) {
        return Reason(errno);
    }
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) {
        return Reason(errno);
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        return Reason(errno);
    }
    temp.path.clear();
    SyncFolder(folder);
    return std::nullopt;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    // A device or a pipe picked by mistake could block or never end; only plain
    // files are read.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return Reason(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return Reason(EISDIR);
    }
    if (!S_ISREG(st.st_mode)) {
        return std::string(kNotRegularFile);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Reason(errno);
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int err = errno;
            ::close(fd);
            return Reason(err);
        }
        if (n == 0) {
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace qve
