// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file boundary. A write replaces a file's contents all at once: the bytes
// go to a temporary file in the target's folder, are flushed to the disk, and
// the temporary file is renamed over the target. On any failure the target keeps
// its old bytes and no temporary file is left behind. A write changes nothing
// the user did not ask to change: a protected file stays protected, the replaced
// file keeps its owner, group, permission bits, access ACL and extended
// attributes, the new contents are never open to more users than the old ones
// were, and a symbolic link stays a link to the file it names.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <sys/types.h> // ssize_t

namespace qve {

// What failed in a file operation, where the system's error alone does not say
// it. The Messages module puts each into the user's words.
enum class FileProblem {
    None,           // success
    System,         // the system refused; reason holds its words
    NotRegularFile, // a device, a pipe or a socket where a plain file belongs
    ReadWouldWait,  // a plain file whose read waits for data (a kernel message queue)
    AclNotKept,     // the old file's access ACL cannot be set on the new one; reason says why
    SymbolicLink,   // a link where a private folder holds only its owner's own files
    OtherOwner,     // a file or folder of another user where only the user's own belong
};

// The outcome of a file operation: success, or what failed. reason is always
// the system's own words (strerror, in the language the user's system speaks).
struct [[nodiscard]] FileResult {
    FileProblem problem = FileProblem::None;
    std::string reason; // empty on success and for NotRegularFile

    bool ok() const { return problem == FileProblem::None; }
    static FileResult Success() { return {}; }
    static FileResult Failure(FileProblem problem, std::string why = {}) {
        return {problem, std::move(why)};
    }
    static FileResult FromErrno(int err);
    // The same for a failed read of a ReadOnlyFile: a read that would have to
    // wait for data (EAGAIN) is ReadWouldWait.
    static FileResult FromReadErrno(int err);
};

// Replaces (or creates) the file at path with bytes.
FileResult CommitFile(const std::string& path, std::string_view bytes);

// Replaces (or creates) the file `name` inside the open folder folderFd with
// bytes, for its owner only (0600): the same temporary file, sync and rename as
// CommitFile, all through the folder's descriptor, and a link under `name` is
// replaced, never followed. For a folder of the user's own (PrivateFolder),
// whose files keep no other owner or access to carry over. The temporary file
// is `name` + ".tmp".
FileResult CommitPrivateFile(int folderFd, const std::string& name, std::string_view bytes);

// Called, when set, with the temporary file's name once a commit has written
// the new contents there and before it gives the file its final owner, mode,
// ACL and attributes: the moment a test checks who else could open it. The
// programs never set it.
using CommitWatch = void (*)(const std::string& tempPath);
void SetCommitWatch(CommitWatch watch);

// A plain file open for reading, closed when the object goes. Neither opening
// nor reading ever waits: a pipe, a device or a plain file whose read would wait
// for data (a kernel message queue) is refused, since its reader would hang.
class ReadOnlyFile {
  public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    FileResult Open(const std::string& path);
    int Fd() const { return fd_; }        // -1 unless Open succeeded
    size_t Size() const { return size_; } // as it was when opened

  private:
    int fd_ = -1;
    size_t size_ = 0;
};

// All of bytes to fd, a write that a signal interrupts taken up again.
FileResult WriteAll(int fd, std::string_view bytes);
// One read(2) of up to size bytes into to, taken up again when a signal
// interrupts it: what read returns otherwise (0 at the end, -1 with errno).
ssize_t ReadSome(int fd, char* to, size_t size);

// What ReadWholeFile got: the file's bytes, or why not. A file that opened and
// then failed a read names the 1-based line the read stopped in (bytes then hold
// what came before it); failedLine 0 is a file refused before any read failed:
// it did not open, or it is (or grew) larger than the limit.
struct [[nodiscard]] WholeFile {
    FileResult result;
    std::string bytes;
    int failedLine = 0;
};

// The whole of a plain file, refused at once ("File too large") when it is
// larger than limit: a text no editor would write is never read in.
WholeFile ReadWholeFile(const std::string& path, size_t limit);
// The same for a plain file open for reading at fd, size bytes large when it
// was opened.
WholeFile ReadWholeOpenFile(int fd, size_t size, size_t limit);

// True when both names lead to one existing file (same device and inode),
// through links, "..", and hard links alike.
bool SameFile(const std::string& a, const std::string& b);

// A file-size limit (ulimit -f) kills a process that writes past it. With the
// signal ignored, such a write fails with EFBIG instead, which the commit
// reports like any other failure; called at the start of every program.
void IgnoreFileSizeSignal();

} // namespace qve
