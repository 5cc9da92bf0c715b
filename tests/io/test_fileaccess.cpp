#include "TestSupport.h"
#include "io/FileAccess.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace qve;
using namespace qvetest;

class TestFileAccess : public QObject {
    Q_OBJECT
  private slots:
    void createsAndReplaces();
    void keepsPermissionsAndLinks();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void readsWholeFiles();
};

void TestFileAccess::createsAndReplaces() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("model.txt").toStdString();
    QCOMPARE(CommitFile(path, "first\r\n"), std::nullopt);
    QCOMPARE(Bytes(path), QByteArray("first\r\n"));
    const std::string longer(100000, 'x');
    QCOMPARE(CommitFile(path, longer), std::nullopt);
    QCOMPARE(Bytes(path).size(), qsizetype(longer.size()));
    QCOMPARE(CommitFile(path, ""), std::nullopt);
    QCOMPARE(Bytes(path), QByteArray());
    QCOMPARE(Entries(dir.path()), QStringList{"model.txt"});
}

void TestFileAccess::keepsPermissionsAndLinks() {
    QTemporaryDir dir;
    const std::string real = dir.filePath("real.qve").toStdString();
    const std::string link = dir.filePath("link.qve").toStdString();
    WriteBytes(real, "old");
    QVERIFY(::chmod(real.c_str(), 0640) == 0);
    QVERIFY(QFile::link(QString::fromStdString(real), QString::fromStdString(link)));
    QCOMPARE(CommitFile(link, "new"), std::nullopt);
    QCOMPARE(Bytes(real), QByteArray("new"));
    QVERIFY(QFileInfo(QString::fromStdString(link)).isSymLink());
    struct stat st {};
    QVERIFY(::stat(real.c_str(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(Entries(dir.path()), (QStringList{"link.qve", "real.qve"}));
}

void TestFileAccess::failureKeepsTheOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("error");
    QTest::newRow("read-only folder") << "readonly" << EACCES;
    QTest::newRow("target is a folder") << "folder" << EISDIR;
    QTest::newRow("name too long") << "longname" << ENAMETOOLONG;
    QTest::newRow("folder does not exist") << "nofolder" << ENOENT;
    QTest::newRow("disk full while writing") << "full" << EFBIG;
}

void TestFileAccess::failureKeepsTheOldFile() {
    QFETCH(QString, failure);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QVERIFY(QDir().mkdir(folder));
    const std::string old = (folder + "/model.txt").toStdString();
    WriteBytes(old, "old bytes\r\n");
    std::string target = old;
    const std::string bytes(200000, 'n');
    std::optional<std::string> reason;
    if (failure == "readonly") {
        QVERIFY(::chmod(folder.toUtf8().constData(), 0555) == 0);
        ObeyPermissions obey;
        reason = CommitFile(target, bytes);
    } else if (failure == "folder") {
        target = folder.toStdString();
        reason = CommitFile(target, bytes);
    } else if (failure == "longname") {
        target = (folder + "/" + QString(300, 'a') + ".txt").toStdString();
        reason = CommitFile(target, bytes);
    } else if (failure == "nofolder") {
        target = (folder + "/missing/model.txt").toStdString();
        reason = CommitFile(target, bytes);
    } else if (failure == "full") {
        // A file size limit fails the write the way a full disk does.
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        reason = CommitFile(target, bytes);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    ::chmod(folder.toUtf8().constData(), 0755);
    QVERIFY(reason.has_value());
    QCOMPARE(*reason, std::string(std::strerror(error)));
    QCOMPARE(Bytes(old), QByteArray("old bytes\r\n"));
    QCOMPARE(Entries(folder), QStringList{"model.txt"});
}

void TestFileAccess::readsWholeFiles() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.qve").toStdString();
    QByteArray big(300000, '\0');
    big[299999] = 'z';
    WriteBytes(path, big);
    std::string bytes;
    QCOMPARE(ReadFileBytes(path, bytes), std::nullopt);
    QCOMPARE(QByteArray::fromStdString(bytes), big);
    QVERIFY(ReadFileBytes(dir.path().toStdString(), bytes).has_value());
    QVERIFY(ReadFileBytes(dir.filePath("none").toStdString(), bytes).has_value());
    // A device would never end.
    QVERIFY(ReadFileBytes("/dev/zero", bytes).has_value());
    QVERIFY(bytes.empty());
}

QTEST_APPLESS_MAIN(TestFileAccess)
#include "test_fileaccess.moc"
