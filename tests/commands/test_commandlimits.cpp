// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands at the limits of the machine: a file-size limit and memory
// running out. The editor survives both, says why, and keeps its model.
#include "ScriptedDialogs.h"
#include "TestMaps.h"
#include "TestSupport.h"
#include "commands/FileCommands.h"
#include "io/Messages.h"
#include "io/ProjectFile.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/resource.h>

using namespace qve;
using namespace qvetest;

namespace {

// Memory that runs out on request: once armed, the allocation after the given
// number of further ones fails, once, as when one large request cannot be met. Off in sanitized
// builds, whose allocator may not be replaced.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanFailAllocations = false;
#else
constexpr bool kCanFailAllocations = true;
#endif
// Only the thread that runs the command is made to fail, not the test
// framework's watchdog.
thread_local long allocationsLeft = -1; // -1: never fail
thread_local bool allocationFailed = false;

void Arm(long allowed) {
    allocationFailed = false;
    allocationsLeft = allowed;
}
void Disarm() {
    allocationsLeft = -1;
}

// A file command on a document started before allocations are counted, as
// a window's would be.
using Command = void (*)(Document&, Dialogs&);

void Open(Document& document, Dialogs& dialogs) {
    orgopen_Click(document, dialogs);
}
void Save(Document& document, Dialogs& dialogs) {
    orgsave_Click(document, dialogs);
}
void Export(Document& document, Dialogs& dialogs) {
    save_Click(document, dialogs);
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationFailed = true;
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) {
        --allocationsLeft;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

Q_DECLARE_METATYPE(Command)

class TestCommandLimits : public QObject {
    Q_OBJECT
  private slots:
    void saveUnderAFileSizeLimit_data();
    void saveUnderAFileSizeLimit();
    void memoryRunningOut_data();
    void memoryRunningOut();
};

void TestCommandLimits::saveUnderAFileSizeLimit_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("save") << Command(&Save);
    QTest::newRow("export") << Command(&Export);
}

// The limit kills a process that writes past it unless the commit keeps it
// alive; the test itself does nothing about the signal.
void TestCommandLimits::saveUnderAFileSizeLimit() {
    QFETCH(Command, command);
    QTemporaryDir dir;
    const std::string target = dir.filePath("model").toStdString();
    Write(target, "old bytes\r\n");
    Document document;
    document.Start();
    ScriptedDialogs dialogs;
    dialogs.fileAnswers.push_back(target);
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    command(document, dialogs);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(dialogs.messages.size(), size_t{1});
    QVERIFY2(dialogs.messages[0].find(std::strerror(EFBIG)) != std::string::npos,
             dialogs.messages[0].c_str());
    QCOMPARE(Bytes(target), QByteArray("old bytes\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{"model"});
}

void TestCommandLimits::memoryRunningOut_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("opens");
    QTest::newRow("open") << Command(&Open) << true;
    QTest::newRow("save") << Command(&Save) << false;
    QTest::newRow("export") << Command(&Export) << false;
}

// Memory runs out at every allocation of the command in turn: each time the
// command ends with the message (or completes), the editor's map is the one it
// had or, for an open that completed, the file's, and no temporary file is left.
void TestCommandLimits::memoryRunningOut() {
    QFETCH(Command, command);
    QFETCH(bool, opens);
    if (!kCanFailAllocations) {
        QSKIP("the sanitized build's allocator cannot be made to fail");
    }
    QTemporaryDir dir;
    const std::string file = dir.filePath("P.qve").toStdString();
    auto fileMap = std::make_unique<ChipMap>();
    ExampleMap(*fileMap);
    Write(file, QByteArray::fromStdString(ProjectText(*fileMap, kFileVersion)));
    WithoutMarkers(*fileMap);
    const std::string target = opens ? file : dir.filePath("out").toStdString();
    bool completed = false;
    int failures = 0;
    for (long allowed = 0; !completed && allowed < 100000; ++allowed) {
        Document document;
        document.Start();
        const Editor& editor = *document.editor;
        const auto before = std::make_unique<ChipMap>(editor.Map());
        ScriptedDialogs dialogs;
        dialogs.fileAnswers.push_back(target);
        Arm(allowed);
        command(document, dialogs);
        const bool failed = allocationFailed;
        Disarm();
        completed = !failed;
        if (failed) {
            ++failures;
            QCOMPARE(dialogs.messages, std::vector<std::string>{OutOfMemoryText()});
            QVERIFY(editor.Map() == *before);
        } else {
            QCOMPARE(dialogs.messages, std::vector<std::string>{});
            if (opens) {
                auto opened = std::make_unique<ChipMap>(editor.Map());
                WithoutMarkers(*opened);
                QVERIFY(*opened == *fileMap);
            }
        }
        const QStringList left = Entries(dir.path());
        QVERIFY2(left.size() <= 2 && !left.join(' ').contains(".qve-"), qPrintable(left.join(' ')));
    }
    QVERIFY(completed);
    QVERIFY(failures > 3);
}

QTEST_APPLESS_MAIN(TestCommandLimits)
#include "test_commandlimits.moc"
