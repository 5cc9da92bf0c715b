// SPDX-License-Identifier: GPL-3.0-or-later
// The file boundary: the commit that replaces a file all at once (failures,
// owner, mode, ACL and attributes, links and sticky folders, write protection,
// signals, size limits), and reads that never block.
#include "CliRun.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "io/FileAccess.h"
#include "io/LineReader.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

using namespace qve;
using namespace qvetest;

namespace {

// How the commit of a failure row runs: as this process is, with root's
// permission override dropped, or under a small file-size limit.
enum class Running { AsIs, WithoutOverride, UnderSizeLimit };

// Prepares a row's scene in folder, next to the file old, and gives the name
// to commit to.
using Prepare = std::function<std::string(const QString& folder, const std::string& old)>;

std::string InFolder(const QString& folder, const QString& name) {
    return (folder + "/" + name).toStdString();
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Commits bytes while the file-size limit is small; the commit itself must keep
// the process alive, so the test does not ignore the signal.
FileResult CommitUnderSizeLimit(const std::string& target, std::string_view bytes) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    FileResult result = CommitFile(target, bytes);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

// The temporary files a commit may leave behind, in a folder and one level down.
QStringList Leftovers(const QString& folder) {
    QStringList found;
    for (const QString& entry : Entries(folder)) {
        if (entry.startsWith(".qve-")) {
            found << entry;
        }
        if (QFileInfo(folder + "/" + entry).isDir()) {
            found << Leftovers(folder + "/" + entry);
        }
    }
    return found;
}

// Runs one of the acl and attr tools; its standard output, or why it failed.
struct ToolRun {
    bool ok = false;
    QString out;
};

ToolRun RunTool(const QString& program, const QStringList& args) {
    const Run run = Start(program, args);
    ToolRun tool;
    tool.ok = run.exitCode == 0;
    tool.out = run.exitCode == -1 ? program + " did not end normally"
                                  : QString::fromUtf8(tool.ok ? run.out : run.err);
    return tool;
}

// A folder that every user may reach and write in, removed with its scratch
// folder.
struct OpenFolder {
    QTemporaryDir dir;
    QString path = dir.filePath("open");
    OpenFolder() {
        ::chmod(dir.path().toUtf8().constData(), 0755);
        QDir().mkdir(path);
        ::chmod(path.toUtf8().constData(), 0777);
    }
};

// True when the file system under folder refuses ACLs, where the ACL tests skip.
bool AclsRefused(const QString& folder) {
    const QByteArray probe = (folder + "/acl-probe").toUtf8();
    ::close(::open(probe.constData(), O_WRONLY | O_CREAT, 0600));
    const ToolRun run = RunTool("setfacl", {"-m", "u:65533:r", QString::fromUtf8(probe)});
    ::unlink(probe.constData());
    return !run.ok && run.out.contains("not supported");
}

// Who owns a file and who may do what with it: owner, group, mode bits and the
// ACL as getfacl shows it (the three mode entries alone for a file without one).
QString AccessOf(const QString& path) {
    struct stat st {};
    if (::stat(path.toUtf8().constData(), &st) != 0) {
        return "<missing>";
    }
    const ToolRun acl = RunTool("getfacl", {"--omit-header", "-n", "--", path});
    return QString("owner %1 group %2 mode %3\n")
               .arg(st.st_uid)
               .arg(st.st_gid)
               .arg(st.st_mode & 07777, 4, 8, QChar('0')) +
           acl.out;
}

// The user and trusted attributes and the file capabilities of a file as
// "name=value" lines, sorted.
QStringList AttributesOf(const QString& path) {
    const ToolRun run =
        RunTool("getfattr", {"-d", "--absolute-names", "-m",
                             "^(user|trusted)\\.|^security\\.capability$", "-e", "text", path});
    if (!run.ok) {
        return {"<getfattr failed: " + run.out + ">"};
    }
    QStringList lines;
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('#')) {
            lines << QString(line).remove('"');
        }
    }
    lines.sort();
    return lines;
}

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kAuditArch = 0; // no system call filter written for this processor
#endif

// Makes every fsetxattr of this process fail with err, as on a file system that
// keeps no ACL; false when the filter could not be installed.
bool RefuseAttributeWrites(int err) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsetxattr, 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<unsigned>(err) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What the other user could do with each temporary file a commit showed to the
// watch, one word a file.
QStringList otherUserTries;

void OtherUserTriesToRead(const std::string& tempPath) {
    const int outcome = AsUser(kOtherUser, [&] {
        const int fd = ::open(tempPath.c_str(), O_RDONLY);
        return fd >= 0 ? 1 : errno == EACCES ? 0 : 2;
    });
    otherUserTries << (outcome == 0 ? "refused" : outcome == 1 ? "opened" : "failed otherwise");
}

// Runs check in a child, which must answer within a bound (a read that waits
// would otherwise hang the test) and may change the process as it likes.
// 0 when check held, 1 when not, -1 when the child did not answer in time.
int AnswersInTime(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

Q_DECLARE_METATYPE(Running)
Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(std::function<bool()>)

class TestFileAccess : public QObject {
    Q_OBJECT
  private slots:
    void createsAndReplaces();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void keepsOwnerGroupAndMode_data();
    void keepsOwnerGroupAndMode();
    void writeProtectionAsUnprivilegedUser_data();
    void writeProtectionAsUnprivilegedUser();
    void writesThroughLinks_data();
    void writesThroughLinks();
    void linksInStickyFolders_data();
    void linksInStickyFolders();
    void keepsAclAndAttributes_data();
    void keepsAclAndAttributes();
    void aclThatCannotBeKeptRefusesTheCommit();
    void newContentsNeverOpenToOthers_data();
    void newContentsNeverOpenToOthers();
    void signalsWaitForTheCommit_data();
    void signalsWaitForTheCommit();
    void sameFile();
    void readsPlainFilesOnly();
    void readsThatWouldWaitAreRefused_data();
    void readsThatWouldWaitAreRefused();
    void projectReadStopsAtItsLastRecord();
};

void TestFileAccess::createsAndReplaces() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("model.txt").toStdString();
    QVERIFY(CommitFile(path, "first\r\n").ok());
    QCOMPARE(Bytes(path), QByteArray("first\r\n"));
    const std::string longer(100000, 'x');
    QVERIFY(CommitFile(path, longer).ok());
    QCOMPARE(Bytes(path).size(), qsizetype(longer.size()));
    const FileResult emptied = CommitFile(path, "");
    QVERIFY(emptied.ok());
    QVERIFY(emptied.reason.empty());
    QCOMPARE(Bytes(path), QByteArray());
    QCOMPARE(Entries(dir.path()), QStringList{"model.txt"});
}

void TestFileAccess::failureKeepsTheOldFile_data() {
    QTest::addColumn<Prepare>("prepare");
    QTest::addColumn<Running>("running");
    QTest::addColumn<int>("error");
    const Prepare itself = [](const QString&, const std::string& old) { return old; };
    QTest::newRow("read-only folder") << Prepare([](const QString& folder, const std::string& old) {
        ::chmod(folder.toUtf8().constData(), 0555);
        return old;
    }) << Running::WithoutOverride << EACCES;
    QTest::newRow("write-protected file in a writable folder")
        << Prepare([](const QString&, const std::string& old) {
               ::chmod(old.c_str(), 0444);
               return old;
           })
        << Running::WithoutOverride << EACCES;
    QTest::newRow("target is a folder")
        << Prepare([](const QString& folder, const std::string&) { return folder.toStdString(); })
        << Running::AsIs << EISDIR;
    QTest::newRow("name too long") << Prepare([](const QString& folder, const std::string&) {
        return InFolder(folder, QString(300, 'a') + ".txt");
    }) << Running::AsIs << ENAMETOOLONG;
    QTest::newRow("folder does not exist")
        << Prepare([](const QString& folder, const std::string&) {
               return InFolder(folder, "missing/model.txt");
           })
        << Running::AsIs << ENOENT;
    QTest::newRow("file-size limit") << itself << Running::UnderSizeLimit << EFBIG;
    QTest::newRow("loop of links") << Prepare([](const QString& folder, const std::string&) {
        QFile::link("b.txt", folder + "/a.txt");
        QFile::link("a.txt", folder + "/b.txt");
        return InFolder(folder, "a.txt");
    }) << Running::AsIs << ELOOP;
    QTest::newRow("link into a missing folder")
        << Prepare([](const QString& folder, const std::string&) {
               QFile::link("gone/new.txt", folder + "/a.txt");
               return InFolder(folder, "a.txt");
           })
        << Running::AsIs << ENOENT;
}

void TestFileAccess::failureKeepsTheOldFile() {
    QFETCH(Prepare, prepare);
    QFETCH(Running, running);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QVERIFY(QDir().mkdir(folder));
    const std::string old = InFolder(folder, "model.txt");
    Write(old, "old bytes\r\n");
    const std::string target = prepare(folder, old);
    const QStringList before = Entries(folder);
    const mode_t oldMode = ModeOf(old);
    const std::string bytes(200000, 'n');
    FileResult result;
    switch (running) {
    case Running::AsIs:
        result = CommitFile(target, bytes);
        break;
    case Running::WithoutOverride: {
        ObeyPermissions obey;
        result = CommitFile(target, bytes);
        break;
    }
    case Running::UnderSizeLimit:
        result = CommitUnderSizeLimit(target, bytes);
        break;
    }
    ::chmod(folder.toUtf8().constData(), 0755);
    QVERIFY(!result.ok());
    QCOMPARE(result.reason, std::string(std::strerror(error)));
    QCOMPARE(Bytes(old), QByteArray("old bytes\r\n"));
    QCOMPARE(ModeOf(old), oldMode);
    QCOMPARE(Entries(folder), before);
}

void TestFileAccess::keepsOwnerGroupAndMode_data() {
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<uint>("modeAfter");
    const uint me = ::geteuid();
    const uint myGroup = ::getegid();
    QTest::newRow("private file") << me << myGroup << 0600u << 0600u;
    QTest::newRow("group-readable file") << me << myGroup << 0640u << 0640u;
    QTest::newRow("set-user-id is dropped") << me << myGroup << 04755u << 0755u;
    QTest::newRow("set-group-id and sticky are dropped") << me << myGroup << 03775u << 0775u;
    QTest::newRow("another user's file") << uint(kNobody) << uint(kNobody) << 0644u << 0644u;
    QTest::newRow("another group") << me << uint(kNobody) << 0660u << 0660u;
}

void TestFileAccess::keepsOwnerGroupAndMode() {
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(uint, modeAfter);
    if ((owner != ::geteuid() || group != ::getegid()) && !IsRoot()) {
        QSKIP("only root can give a file to another user or group");
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("model.qve").toStdString();
    Write(path, "old");
    QVERIFY(::chown(path.c_str(), owner, group) == 0);
    QVERIFY(::chmod(path.c_str(), mode) == 0);
    QVERIFY(CommitFile(path, "new").ok());
    QCOMPARE(Bytes(path), QByteArray("new"));
    struct stat st {};
    QVERIFY(::stat(path.c_str(), &st) == 0);
    QCOMPARE(uint(st.st_uid), owner);
    QCOMPARE(uint(st.st_gid), group);
    QCOMPARE(uint(st.st_mode & 07777), modeAfter);
    QCOMPARE(Entries(dir.path()), QStringList{"model.qve"});
}

void TestFileAccess::writeProtectionAsUnprivilegedUser_data() {
    QTest::addColumn<bool>("nobodyOwnsIt");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<uint>("modeAfter");
    QTest::newRow("own file") << true << 0644u << true << 0644u;
    QTest::newRow("own write-protected file") << true << 0444u << false << 0444u;
    QTest::newRow("own set-user-id file") << true << 04755u << true << 0755u;
    // The folder would allow the rename; the file itself does not allow writing.
    QTest::newRow("root's protected file in own folder") << false << 0644u << false << 0644u;
    // Allowed to write but not to keep root as owner: the file becomes the writer's.
    QTest::newRow("root's writable file in own folder") << false << 0666u << true << 0666u;
}

void TestFileAccess::writeProtectionAsUnprivilegedUser() {
    QFETCH(bool, nobodyOwnsIt);
    QFETCH(uint, mode);
    QFETCH(bool, replaced);
    QFETCH(uint, modeAfter);
    if (!IsRoot()) {
        QSKIP("only root can run the commit as another, unprivileged user");
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath("home");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(dir.path().toUtf8().constData(), 0755) == 0);
    QVERIFY(::chown(folder.toUtf8().constData(), kNobody, kNobody) == 0);
    const std::string path = InFolder(folder, "model.qve");
    Write(path, "old");
    if (nobodyOwnsIt) {
        QVERIFY(::chown(path.c_str(), kNobody, kNobody) == 0);
    }
    QVERIFY(::chmod(path.c_str(), mode) == 0);
    const int outcome = AsNobody([&] {
        const FileResult r = CommitFile(path, "new");
        return r.ok() ? 0 : r.reason == std::strerror(EACCES) ? 1 : 2;
    });
    QCOMPARE(outcome, replaced ? 0 : 1);
    QCOMPARE(Bytes(path), QByteArray(replaced ? "new" : "old"));
    struct stat st {};
    QVERIFY(::stat(path.c_str(), &st) == 0);
    QCOMPARE(uint(st.st_mode & 07777), modeAfter);
    QCOMPARE(st.st_uid, nobodyOwnsIt || replaced ? kNobody : uid_t(0));
    QCOMPARE(Entries(folder), QStringList{"model.qve"});
}

void TestFileAccess::writesThroughLinks_data() {
    QTest::addColumn<QStringList>("links"); // "name>what it points to", made in order
    QTest::addColumn<QString>("written");   // the file that must get the bytes
    QTest::newRow("link to a file") << QStringList{"link.qve>real.qve"} << "real.qve";
    QTest::newRow("dangling link") << QStringList{"link.qve>new.qve"} << "new.qve";
    QTest::newRow("dangling link into a subfolder")
        << QStringList{"link.qve>sub/new.qve"} << "sub/new.qve";
    QTest::newRow("chain of links")
        << QStringList{"link.qve>middle.qve", "middle.qve>real.qve"} << "real.qve";
    QTest::newRow("chain ending in nothing")
        << QStringList{"link.qve>sub/middle.qve", "sub/middle.qve>../new.qve"} << "new.qve";
    QTest::newRow("absolute dangling link")
        << QStringList{"link.qve>@/sub/new.qve"} << "sub/new.qve";
}

void TestFileAccess::writesThroughLinks() {
    QFETCH(QStringList, links);
    QFETCH(QString, written);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    Write(dir.filePath("real.qve").toStdString(), "old");
    QVERIFY(::chmod(dir.filePath("real.qve").toUtf8().constData(), 0640) == 0);
    for (const QString& link : links) {
        const QStringList parts = link.split('>');
        QString pointsTo = parts[1];
        pointsTo.replace("@", dir.path());
        QVERIFY(::symlink(pointsTo.toUtf8().constData(),
                          dir.filePath(parts[0]).toUtf8().constData()) == 0);
    }
    const FileResult result = CommitFile(dir.filePath("link.qve").toStdString(), "new");
    QVERIFY2(result.ok(), result.reason.c_str());
    QCOMPARE(Bytes(dir.filePath(written).toStdString()), QByteArray("new"));
    for (const QString& link : links) {
        QVERIFY(QFileInfo(dir.filePath(link.split('>')[0])).isSymLink());
    }
    if (written == "real.qve") {
        QCOMPARE(ModeOf(dir.filePath(written).toStdString()), mode_t(0640));
    }
    QCOMPARE(Leftovers(dir.path()), QStringList());
}

void TestFileAccess::linksInStickyFolders_data() {
    QTest::addColumn<uint>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("asNobody"); // the writer: nobody, else root
    QTest::addColumn<bool>("chained");  // the link is the second of a chain
    QTest::addColumn<bool>("followed");
    const uint root = 0;
    const uint nobody = kNobody;
    const uint other = kOtherUser;
    QTest::newRow("another user's link in a sticky folder open to all")
        << 01777u << root << nobody << false << false << false;
    QTest::newRow("the same reached through the writer's own link")
        << 01777u << root << nobody << false << true << false;
    QTest::newRow("the writer's own link there")
        << 01777u << root << root << false << false << true;
    QTest::newRow("the folder owner's link there")
        << 01777u << nobody << nobody << false << false << true;
    QTest::newRow("another user's link in a folder open to all, not sticky")
        << 0777u << root << nobody << false << false << true;
    QTest::newRow("another user's link in a sticky folder open to its group only")
        << 01775u << root << nobody << false << false << true;
    QTest::newRow("unprivileged writer, another user's link")
        << 01777u << root << other << true << false << false;
    QTest::newRow("unprivileged writer, its own link")
        << 01777u << root << nobody << true << false << true;
    QTest::newRow("unprivileged writer, the folder owner's link")
        << 01777u << root << root << true << false << true;
}

// A link that another user left in a sticky folder open to all (as /tmp) is not
// followed: the file it names keeps its bytes and nothing is created, just as
// the system refuses to open such a link. The rule holds whatever the system's
// own setting is.
void TestFileAccess::linksInStickyFolders() {
    QFETCH(uint, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(bool, asNobody);
    QFETCH(bool, chained);
    QFETCH(bool, followed);
    if (!IsRoot()) {
        QSKIP("only root can give links and folders to other users");
    }
    QTemporaryDir dir;
    QVERIFY(::chmod(dir.path().toUtf8().constData(), 0755) == 0);
    const QString shared = dir.filePath("shared");
    const QString victim = dir.filePath("victim");
    QVERIFY(QDir().mkdir(shared) && QDir().mkdir(victim));
    QVERIFY(::chown(shared.toUtf8().constData(), folderOwner, folderOwner) == 0);
    QVERIFY(::chmod(shared.toUtf8().constData(), folderMode) == 0);
    QVERIFY(::chmod(victim.toUtf8().constData(), 0777) == 0);
    const std::string important = InFolder(victim, "important.txt");
    Write(important, "important");
    QVERIFY(::chmod(important.c_str(), 0666) == 0);
    const std::string link = InFolder(shared, "out.txt");
    QVERIFY(::symlink("../victim/important.txt", link.c_str()) == 0);
    QVERIFY(::lchown(link.c_str(), linkOwner, linkOwner) == 0);
    std::string target = link;
    if (chained) {
        target = InFolder(dir.path(), "start.txt");
        QVERIFY(::symlink("shared/out.txt", target.c_str()) == 0);
    }
    const auto commit = [&] {
        const FileResult r = CommitFile(target, "new");
        return r.ok() ? 0 : r.reason == std::strerror(EACCES) ? 1 : 2;
    };
    QCOMPARE(asNobody ? AsNobody(commit) : commit(), followed ? 0 : 1);
    QCOMPARE(Bytes(important), QByteArray(followed ? "new" : "important"));
    QVERIFY(QFileInfo(QString::fromStdString(link)).isSymLink());
    QCOMPARE(Entries(shared), QStringList{"out.txt"});
    QCOMPARE(Entries(victim), QStringList{"important.txt"});
}

void TestFileAccess::keepsAclAndAttributes_data() {
    QTest::addColumn<bool>("existing");          // else the commit creates the file
    QTest::addColumn<bool>("nobodyOwnsIt");      // and writes it too
    QTest::addColumn<uint>("mode");              // before the ACL is set
    QTest::addColumn<QString>("acl");            // setfacl -m, or none
    QTest::addColumn<QStringList>("attributes"); // name=value, set as root
    QTest::addColumn<QString>("folderDefault");  // the folder's default ACL, set last
    QTest::addColumn<QStringList>("kept");       // the attributes after the commit
    const QStringList none;
    QTest::newRow("an ACL that grants another user and narrows the group")
        << true << false << 0640u << "u:65534:rw,g::r" << QStringList{"user.origin=qve"} << ""
        << QStringList{"user.origin=qve"};
    QTest::newRow("an ACL on the unprivileged writer's own private file")
        << true << true << 0600u << "u:65533:r,g::-" << none << "" << none;
    QTest::newRow("attributes without an ACL")
        << true << false << 0644u << "" << QStringList{"user.a=1", "user.b=two words"} << ""
        << QStringList{"user.a=1", "user.b=two words"};
    QTest::newRow("root keeps a trusted attribute")
        << true << false << 0644u << "" << QStringList{"trusted.t=1", "user.u=2"} << ""
        << QStringList{"trusted.t=1", "user.u=2"};
    QTest::newRow("an unprivileged writer drops what it may not set, keeps the rest")
        << true << true << 0644u << "" << QStringList{"trusted.t=1", "user.u=2"} << ""
        << QStringList{"user.u=2"};
    // A right to run with privileges, which new contents never inherit.
    QTest::newRow("file capabilities are not passed on")
        << true << false << 0755u << ""
        << QStringList{"security.capability=0sAQAAAgAgAAAAAAAAAAAAAAAAAAA=", "user.u=2"} << ""
        << QStringList{"user.u=2"};
    // The temporary file takes the folder's default ACL, which must not reach a
    // file that had none: the other user would read through the mask.
    QTest::newRow("a file without an ACL in a folder with a default ACL")
        << true << false << 0640u << "" << none << "u:65533:rw" << none;
    QTest::newRow("a new file gets what the system gives a file made there")
        << false << false << 0u << "" << none << "" << none;
    QTest::newRow("a new file in a folder with a default ACL")
        << false << false << 0u << "" << none << "u:65533:rw" << none;
}

// The replaced file grants exactly what the old one granted: the same ACL with
// the same mode (whose group bits are the ACL's mask), and the extended
// attributes the writer may set. A file the commit creates has the access a
// file created there by any program has.
void TestFileAccess::keepsAclAndAttributes() {
    QFETCH(bool, existing);
    QFETCH(bool, nobodyOwnsIt);
    QFETCH(uint, mode);
    QFETCH(QString, acl);
    QFETCH(QStringList, attributes);
    QFETCH(QString, folderDefault);
    QFETCH(QStringList, kept);
    if ((nobodyOwnsIt ||
         !attributes.filter(QRegularExpression("^(trusted|security)\\.")).isEmpty()) &&
        !IsRoot()) {
        QSKIP("only root can set these attributes and run the commit as another user");
    }
    const OpenFolder scratch;
    const QString& folder = scratch.path;
    if (AclsRefused(folder)) {
        QSKIP("the file system of the temporary folder refuses ACLs");
    }
    const QString path = folder + "/model.txt";
    if (existing) {
        Write(path.toStdString(), "old");
        if (nobodyOwnsIt) {
            QVERIFY(::chown(path.toUtf8().constData(), kNobody, kNobody) == 0);
        }
        QVERIFY(::chmod(path.toUtf8().constData(), mode) == 0);
        if (!acl.isEmpty()) {
            const ToolRun set = RunTool("setfacl", {"-m", acl, path});
            QVERIFY2(set.ok, qPrintable(set.out));
        }
        for (const QString& attribute : attributes) {
            const ToolRun set = RunTool("setfattr", {"-n", attribute.section('=', 0, 0), "-v",
                                                     attribute.section('=', 1), path});
            QVERIFY2(set.ok, qPrintable(set.out));
        }
        QStringList names;
        for (const QString& attribute : attributes) {
            names << attribute.section('=', 0, 0);
        }
        QStringList present;
        for (const QString& attribute : AttributesOf(path)) {
            present << attribute.section('=', 0, 0);
        }
        names.sort();
        QCOMPARE(present, names);
    }
    if (!folderDefault.isEmpty()) {
        const ToolRun set = RunTool("setfacl", {"-d", "-m", folderDefault, folder});
        QVERIFY2(set.ok, qPrintable(set.out));
    }
    // What the file must grant after the commit: what it granted before, or what
    // a file created there grants.
    QString expected;
    if (existing) {
        expected = AccessOf(path);
    } else {
        const QString made = folder + "/made.txt";
        const int fd = ::open(made.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        QVERIFY(fd >= 0);
        ::close(fd);
        expected = AccessOf(made);
        QVERIFY(QFile::remove(made));
    }
    const auto commit = [&] {
        const FileResult r = CommitFile(path.toStdString(), "new");
        return r.ok() ? 0 : 1;
    };
    QCOMPARE(nobodyOwnsIt ? AsNobody(commit) : commit(), 0);
    QCOMPARE(Bytes(path.toStdString()), QByteArray("new"));
    QCOMPARE(AccessOf(path), expected);
    QCOMPARE(AttributesOf(path), kept);
    QCOMPARE(Entries(folder), QStringList{"model.txt"});
}

// Where the new file cannot take the old one's ACL (a file system that keeps
// none, here one whose every attribute write fails), the commit is refused and
// the old file stays as it was, rather than replaced by one that grants what
// its mode bits alone grant.
void TestFileAccess::aclThatCannotBeKeptRefusesTheCommit() {
    if (kAuditArch == 0) {
        QSKIP("no system call filter to make attribute writes fail on this processor");
    }
    QTemporaryDir dir;
    if (AclsRefused(dir.path())) {
        QSKIP("the file system of the temporary folder refuses ACLs");
    }
    const QString path = dir.filePath("model.txt");
    Write(path.toStdString(), "old");
    QVERIFY(::chmod(path.toUtf8().constData(), 0640) == 0);
    const ToolRun set = RunTool("setfacl", {"-m", "u:65534:rw,g::r", path});
    QVERIFY2(set.ok, qPrintable(set.out));
    const QString before = AccessOf(path);
    const std::string unsupported = std::strerror(EOPNOTSUPP);
    QCOMPARE(AnswersInTime([&] {
                 if (!RefuseAttributeWrites(EOPNOTSUPP)) {
                     return false;
                 }
                 const FileResult r = CommitFile(path.toStdString(), "new");
                 return !r.ok() && r.problem == FileProblem::AclNotKept && r.reason == unsupported;
             }),
             0);
    QCOMPARE(Bytes(path.toStdString()), QByteArray("old"));
    QCOMPARE(AccessOf(path), before);
    QCOMPARE(Entries(dir.path()), QStringList{"model.txt"});
}

void TestFileAccess::newContentsNeverOpenToOthers_data() {
    QTest::addColumn<QString>("folderDefault"); // the folder's default ACL, or none
    QTest::newRow("a folder open to all") << "";
    QTest::newRow("a folder whose default ACL grants the other user") << "u:65533:rw";
}

// A commit over another user's private file: at the moment the temporary file
// holds the new contents, a third user cannot open it (and so cannot keep it
// open to read on), and afterwards the file is as private as before.
void TestFileAccess::newContentsNeverOpenToOthers() {
    QFETCH(QString, folderDefault);
    if (!IsRoot()) {
        QSKIP("only root can give the file to one user and try it as another");
    }
    const OpenFolder scratch;
    const QString& folder = scratch.path;
    if (!folderDefault.isEmpty()) {
        if (AclsRefused(folder)) {
            QSKIP("the file system of the temporary folder refuses ACLs");
        }
        const ToolRun set = RunTool("setfacl", {"-d", "-m", folderDefault, folder});
        QVERIFY2(set.ok, qPrintable(set.out));
    }
    const std::string path = InFolder(folder, "secret.txt");
    Write(path, "old secret");
    QVERIFY(::chown(path.c_str(), kNobody, kNobody) == 0);
    QVERIFY(::chmod(path.c_str(), 0600) == 0);
    // A usual umask, under which a file created for everyone would be readable.
    const mode_t savedMask = ::umask(022);
    otherUserTries.clear();
    SetCommitWatch(&OtherUserTriesToRead);
    const FileResult result = CommitFile(path, "new secret");
    SetCommitWatch(nullptr);
    ::umask(savedMask);
    QVERIFY2(result.ok(), result.reason.c_str());
    QCOMPARE(otherUserTries, QStringList{"refused"});
    QCOMPARE(Bytes(path), QByteArray("new secret"));
    QCOMPARE(ModeOf(path), mode_t(0600));
    otherUserTries.clear();
    OtherUserTriesToRead(path);
    QCOMPARE(otherUserTries, QStringList{"refused"});
}

void TestFileAccess::signalsWaitForTheCommit_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A child commits a large file again and again and is asked to end at a few
// moments; whenever the request arrives, it ends by that signal, leaves no
// temporary file and the target is whole, old or new.
void TestFileAccess::signalsWaitForTheCommit() {
    QFETCH(int, signal);
    QTemporaryDir dir;
    const std::string target = dir.filePath("model.qve").toStdString();
    const std::string newBytes(8 << 20, 'n');
    const QByteArray oldBytes(1000, 'o');
    for (int delayMs : {0, 5, 20, 60}) {
        Write(target, oldBytes);
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The test framework's crash handlers would report the signal as a
            // crash; the child ends the way any program without handlers does.
            for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
                std::signal(sig, SIG_DFL);
            }
            ::close(ready[0]);
            bool told = false;
            for (;;) {
                if (!told) {
                    told = ::write(ready[1], "r", 1) == 1;
                }
                if (!CommitFile(target, newBytes).ok()) {
                    ::_exit(1);
                }
            }
        }
        ::close(ready[1]);
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, signal);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), signal);
        QCOMPARE(Entries(dir.path()), QStringList{"model.qve"});
        const QByteArray now = Bytes(target);
        QVERIFY(now == oldBytes || now == QByteArray::fromStdString(newBytes));
    }
}

void TestFileAccess::sameFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("x"));
    const std::string project = dir.filePath("P.qve").toStdString();
    Write(project, "p");
    Write(dir.filePath("other.qve").toStdString(), "p");
    QVERIFY(QFile::link(dir.filePath("P.qve"), dir.filePath("link.qve")));
    QVERIFY(::link(project.c_str(), dir.filePath("hard.qve").toUtf8().constData()) == 0);
    QVERIFY(SameFile(project, project));
    QVERIFY(SameFile(project, dir.filePath("x/../P.qve").toStdString()));
    QVERIFY(SameFile(project, dir.filePath("link.qve").toStdString()));
    QVERIFY(SameFile(project, dir.filePath("hard.qve").toStdString()));
    QVERIFY(!SameFile(project, dir.filePath("other.qve").toStdString()));
    QVERIFY(!SameFile(project, dir.filePath("missing.qve").toStdString()));
}

void TestFileAccess::readsPlainFilesOnly() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.qve").toStdString();
    Write(path, "x");
    {
        ReadOnlyFile file;
        QVERIFY(file.Open(path).ok());
        QVERIFY(file.Fd() >= 0);
        QCOMPARE(file.Size(), size_t{1});
    }
    QCOMPARE(ReadOnlyFile().Open(dir.path().toStdString()).reason, std::string(strerror(EISDIR)));
    QCOMPARE(ReadOnlyFile().Open(dir.filePath("none").toStdString()).reason,
             std::string(strerror(ENOENT)));
    // A device would never end; a pipe with no writer would wait for one.
    QVERIFY(!ReadOnlyFile().Open("/dev/zero").ok());
    const std::string fifo = dir.filePath("fifo").toStdString();
    QVERIFY(::mkfifo(fifo.c_str(), 0600) == 0);
    ReadOnlyFile pipe;
    QVERIFY(!pipe.Open(fifo).ok());
    QCOMPARE(pipe.Fd(), -1);
}

void TestFileAccess::readsThatWouldWaitAreRefused_data() {
    QTest::addColumn<std::function<bool()>>("refused");
    const std::string kmsg = "/proc/kmsg";
    QTest::newRow("whole file") << std::function<bool()>([=] {
        return ReadWholeFile(kmsg, size_t{16} << 20).result.problem == FileProblem::ReadWouldWait;
    });
    QTest::newRow("line by line") << std::function<bool()>([=] {
        ReadOnlyFile file;
        if (!file.Open(kmsg).ok()) {
            return false;
        }
        LineReader lines(file.Fd());
        std::string_view line;
        LineReader::Status status = LineReader::Status::Line;
        while (status == LineReader::Status::Line) {
            status = lines.Next(line);
        }
        return status == LineReader::Status::Failed && lines.SystemError() == EAGAIN;
    });
    // Messages waiting in the queue are no project file; an empty queue is a
    // read that would wait. Refused either way, the read with its reason.
    QTest::newRow("project file") << std::function<bool()>([=] {
        const ReadResult result = ReadProjectFile(kmsg, kFileVersion);
        const auto* error = std::get_if<ReadError>(&result);
        return error != nullptr && error->problem != ReadProblem::CannotOpen &&
               (error->problem != ReadProblem::ReadFailed ||
                error->file.problem == FileProblem::ReadWouldWait);
    });
}

// The kernel's message queue is a plain file whose read waits for the next
// message. Each reader takes what is there and then refuses the file, saying
// why, instead of waiting for ever. Reading it takes the messages out of the
// queue, as any reader of it does.
void TestFileAccess::readsThatWouldWaitAreRefused() {
    QFETCH(std::function<bool()>, refused);
    struct stat st {};
    if (::stat("/proc/kmsg", &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access("/proc/kmsg", R_OK) != 0) {
        QSKIP("/proc/kmsg is no plain file this process may read");
    }
    const int answer = AnswersInTime(refused);
    QVERIFY2(answer != -1, "the read waited and did not answer");
    QCOMPARE(answer, 0);
}

// A project followed by a huge trailing part: the part is never read, so the
// result is the project's and memory does not grow with it. The trailing part is
// a sparse file region of 2 GB of zero bytes without a line break, which a reader
// would have to refuse (or hold) if it went on.
void TestFileAccess::projectReadStopsAtItsLastRecord() {
    QTemporaryDir dir;
    auto map = std::make_unique<ChipMap>();
    ExampleMap(*map);
    const std::string text = ProjectText(*map, kFileVersion);
    const std::string path = dir.filePath("P.qve").toStdString();
    Write(path, QByteArray::fromStdString(text + "trailing"));
    QVERIFY(::truncate(path.c_str(), static_cast<off_t>(text.size()) + (off_t(2) << 30)) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        ReadResult result = ReadProjectFile(path, kFileVersion);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        auto expected = std::make_unique<ChipMap>();
        ExampleMap(*expected);
        WithoutMarkers(*expected);
        const auto* read = std::get_if<std::unique_ptr<ChipMap>>(&result);
        const bool same = read != nullptr && **read == *expected;
        const long grownKiB = after.ru_maxrss - before.ru_maxrss;
        ::_exit(!same ? 1 : grownKiB > 64 * 1024 ? 2 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_APPLESS_MAIN(TestFileAccess)
#include "test_fileaccess.moc"
