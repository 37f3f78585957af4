#include "CapturedStdout.h"
#include "FileHelpers.h"
#include "TempAgentRoot.h"
#include "VLogFile.h"
#include "vlog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override { std::memset(&log, 0, sizeof log); }
    void TearDown() override
    {
        DestroyLock(log.lock);
        LOG_MAX_SIZE = 4194304;
        LOG_MAX_FILES = 5;
    }

    std::string logPath() const { return root.userDir() + "VAgent.log"; }
    std::string fileText() const { return PathExists(logPath()) ? ReadFile(logPath()) : std::string(); }

    // The tree down to the log's directory, open to other users.
    void openToOtherUsers(mode_t logDirectoryMode) const
    {
        MakeDirs(root.userDir());
        for (const std::string& dir :
             {root.root(), root.root() + "/Orvel", root.root() + "/Orvel/VORA", root.dataDir()}) {
            ::chmod(dir.c_str(), 0755);
        }
        ::chmod(root.userDir().c_str(), logDirectoryMode);
    }

    TempAgentRoot root;
    LogStruct log;
};

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t times = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++times;
    }
    return times;
}

const std::regex kStamp(R"(\[\d{4}-\d{2}-\d{2}\.\d{2}:\d{2}:\d{2}\])");

struct ChildRun
{
    int status = -1; // the child's exit status; -1 when it did not exit
    std::string output;
};

// Runs `body` in a child process as uid and gid 4242 (no account needed):
// the exit status is what `body` returns (100: the switch failed), the
// output what it printed on standard output.
template <typename Body>
ChildRun RunAsOtherUser(Body body)
{
    int out[2];
    if (::pipe(out) != 0) {
        return {};
    }
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(4242) != 0 || ::setuid(4242) != 0) {
            ::_exit(100);
        }
        const int status = body();
        std::fflush(stdout);
        ::_exit(status);
    }
    ::close(out[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    return run;
}

} // namespace

TEST_F(LogTest, LineHasTimeStampAndA32CharacterTag)
{
    LogInitEx(&log, nullptr, "VUserAlert", true, 0);
    EXPECT_EQ(std::string(log.path), logPath());
    EXPECT_TRUE(log.ready);
    LogMsgEx(&log, LOG_FILE, 0, "-[VuaAPI setupConfig]", "value %d of %s", 7, "seven");

    const std::string line = fileText();
    ASSERT_EQ(line.size(), 56u + std::strlen("value 7 of seven\n"));
    EXPECT_TRUE(std::regex_match(line.substr(0, 21), kStamp)) << line;
    EXPECT_EQ(line.substr(21), "[VUserAlert:-[VuaAPI setupConfig]] value 7 of seven\n");
}

TEST_F(LogTest, TagIsPaddedOrCutAndHasNoColonForAnEmptyName)
{
    LogInitEx(&log, nullptr, "VUserAlert", true, 0);
    LogMsgEx(&log, LOG_FILE, 0, "f", "short");
    LogMsgEx(&log, LOG_FILE, 0, "-[VuaAPI setupLogging:] and more", "long");
    LogInitEx(&log, nullptr, "", true, 0);
    LogMsgEx(&log, LOG_FILE, 0, "Load", "unnamed");

    const std::string text = fileText();
    EXPECT_NE(text.find("][VUserAlert:f                    ] short\n"), std::string::npos) << text;
    EXPECT_NE(text.find("][VUserAlert:-[VuaAPI setupLogging] long\n"), std::string::npos) << text;
    EXPECT_NE(text.find("][Load                            ] unnamed\n"), std::string::npos) << text;
}

TEST_F(LogTest, DebugFilterAndDestinations)
{
    CapturedStdout out;

    LogInitEx(&log, nullptr, "T", false, 0x20);
    LogMsgEx(&log, 0x21, 0, "f", "events-category");
    LogMsgEx(&log, 0x11, 0, "f", "detail-category");
    LogMsgEx(&log, LOG_DEBUG | LOG_FILE, 0, "f", "debug-while-off");
    LogMsgEx(&log, LOG_DEBUG, 0, "f", "debug-no-destination");
    LogMsgEx(&log, LOG_DETAIL, 0, "f", "detail-no-destination");

    LogInitEx(&log, nullptr, "T", true, 0x70);
    LogMsgEx(&log, LOG_DEBUG | LOG_FILE, 0, "f", "debug-while-on");
    LogMsgEx(&log, LOG_DEBUG, 0, "f", "debug-only");
    LogMsgEx(&log, LOG_DETAIL, 0, "f", "detail-only");
    LogMsgEx(&log, LOG_FILE | LOG_CONSOLE, 0, "f", "both");

    LogInitEx(&log, nullptr, "T", true, LOG_NO_CONSOLE);
    LogMsgEx(&log, LOG_FILE | LOG_CONSOLE, 0, "f", "no-console");

    const std::string console = out.release();
    const std::string file = fileText();
    EXPECT_NE(file.find("events-category"), std::string::npos);
    EXPECT_EQ(file.find("detail-category"), std::string::npos);
    EXPECT_EQ(file.find("debug-while-off"), std::string::npos);
    EXPECT_NE(file.find("debug-while-on"), std::string::npos);
    EXPECT_NE(file.find("both"), std::string::npos);
    EXPECT_NE(file.find("no-console"), std::string::npos);
    for (const char* nowhere :
         {"debug-no-destination", "detail-no-destination", "debug-only", "detail-only"}) {
        EXPECT_EQ(file.find(nowhere), std::string::npos) << nowhere;
        EXPECT_EQ(console.find(nowhere), std::string::npos) << nowhere;
    }
    EXPECT_NE(console.find("][T:f                             ] both\n"), std::string::npos) << console;
    EXPECT_EQ(console.find("no-console"), std::string::npos);
    EXPECT_EQ(console.find("events-category"), std::string::npos);
}

TEST_F(LogTest, LinesAreScrubbedAndCutAt2047Characters)
{
    LogInitEx(&log, nullptr, "T", true, 0);
    LogMsgEx(&log, LOG_FILE, 0, "f", "mapping smb://admin:Secret1@srv/share password=Secret2,x");
    LogMsgEx(&log, LOG_FILE, 0, "f", "%s", std::string(5000, 'z').c_str());

    const std::string file = fileText();
    EXPECT_EQ(file.find("Secret"), std::string::npos) << file;
    EXPECT_NE(file.find("smb://admin:xxxxxx@srv/share password=xxxxxx,x\n"), std::string::npos);
    EXPECT_NE(file.find("] " + std::string(2047, 'z') + "\n"), std::string::npos);
    EXPECT_EQ(file.find(std::string(2048, 'z')), std::string::npos);
}

// A credential that straddles the 2047-character cut: its "@" lies past
// the cut, so masking after the cut would find no credential at all.
TEST_F(LogTest, CredentialsAreMaskedBeforeTheLineIsCut)
{
    LogInitEx(&log, nullptr, "T", true, 0);
    const std::string head(2030, 'h');
    LogMsgEx(&log, LOG_FILE, 0, "f", "%s smb://bob:Secret7@server/share", head.c_str());
    LogMsgEx(&log, LOG_FILE, 0, "f", "%s password=\"Secret8 with blanks\"", head.c_str());
    // Longer than anything formatted whole: the cut start of a credential
    // is masked all the same.
    const std::string huge(1100 * 1024, 'g');
    LogMsgEx(&log, LOG_FILE, 0, "f", "%s smb://bob:Secret9@server", huge.c_str());
    LogMsgEx(&log, LOG_FILE, 0, "f", "%.2000s smb://bob:Secret6@server", huge.c_str());
    // One credential early in the line, its "@" past everything formatted,
    // and another "//" after it before the cut.
    LogMsgEx(&log, LOG_FILE, 0, "f", "smb://bob:Secret5 //other %s @host", huge.c_str());

    const std::string file = fileText();
    EXPECT_EQ(file.find("Secr"), std::string::npos) << file.substr(file.size() - 200);
    EXPECT_NE(file.find(head + " smb://bob:xxxxxx\n"), std::string::npos);
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 5);
}

namespace {

std::atomic<int> g_retrySleeps{0};

unsigned CountRetrySleep(unsigned /*seconds*/)
{
    ++g_retrySleeps;
    return 0;
}

} // namespace

// A log the user may not open cost a one-second sleep on every line, which
// froze the dialog for seconds; only the first line waits and retries.
TEST_F(LogTest, APermissionRefusalIsRetriedOncePerProcess)
{
    openToOtherUsers(0755);
    WriteFile(logPath(), "");
    ASSERT_EQ(::chmod(logPath().c_str(), 0600), 0);
    const ChildRun run = RunAsOtherUser([this] {
        LogInitEx(&log, logPath().c_str(), "T", true, 0);
        VLogFile::Clock counting;
        counting.sleep = CountRetrySleep;
        VLogFile::ForPath(log.path)->setClock(counting);
        for (int line = 0; line < 3; ++line) {
            LogMsgEx(&log, LOG_FILE, 0, "f", "refused %d", line);
        }
        return g_retrySleeps.load();
    });
    EXPECT_EQ(run.status, 1) << run.output;
}

// A user's dialog meets root's log over its limit. In the sticky marker
// directory it may not rename root's files: it appends and leaves the
// rollover to root. Had it tried, every line would cost the refused renames
// and print "Error renaming log file".
TEST_F(LogTest, AUsersDialogLeavesTheRolloverOfRootsLogToRoot)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to own the log and to run another user";
    }
    openToOtherUsers(01777);
    const std::string rootsLines(150, 'r');
    WriteFile(logPath(), rootsLines + "\n");
    ASSERT_EQ(::chmod(logPath().c_str(), 0622), 0);
    LOG_MAX_SIZE = 100;
    const ChildRun run = RunAsOtherUser([this] {
        LogInitEx(&log, logPath().c_str(), "VUserAlert", true, 0);
        LogMsgEx(&log, LOG_FILE, 0, "f", "the user's line");
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(ListDir(root.userDir()), std::vector<std::string>{"VAgent.log"});
    const std::string text = fileText();
    EXPECT_EQ(text.rfind(rootsLines, 0), 0u) << text;
    EXPECT_NE(text.find("] the user's line\n"), std::string::npos) << text;
}

// What the deployment guide's check allows for: a dialog that logs first
// makes the missing log its own (0622); root's next line moves it aside for
// a fresh log of root's.
TEST_F(LogTest, AUsersDialogMakesAMissingLogItsOwnUntilRootLogs)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run another user";
    }
    openToOtherUsers(01777);
    const ChildRun run = RunAsOtherUser([this] {
        LogInitEx(&log, logPath().c_str(), "VUserAlert", true, 0);
        LogMsgEx(&log, LOG_FILE, 0, "f", "the user's line");
        return 0;
    });
    ASSERT_EQ(run.status, 0) << run.output;
    struct stat info;
    ASSERT_EQ(::stat(logPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_mode & 07777, 0622u);

    LogInitEx(&log, logPath().c_str(), "agent", true, 0);
    LogMsgEx(&log, LOG_FILE, 0, "f", "root's line");
    ASSERT_EQ(::stat(logPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(info.st_mode & 07777, 0622u);
    EXPECT_EQ(fileText().find("the user's line"), std::string::npos);
    EXPECT_NE(fileText().find("root's line"), std::string::npos);
}

// A dialog cannot roll over root's log, so with no root writer the log
// grew without bound. Past twice its limit a user's lines stop, said once.
TEST_F(LogTest, AUserStopsAppendingToRootsLogPastTwiceItsLimit)
{
    constexpr uid_t kUser = 4242;
    if (::geteuid() != 0 || ::getpwuid(kUser) != nullptr) {
        GTEST_SKIP() << "needs root and a free uid " << kUser;
    }
    openToOtherUsers(0755);
    const std::string errors = root.root() + "/stderr";
    const struct
    {
        size_t size;
        size_t written; // of the three lines (65 bytes each)
        size_t said;
    } cases[] = {{1500, 3, 0}, {1990, 1, 1}, {2001, 0, 1}};
    for (const auto& c : cases) {
        WriteFile(logPath(), std::string(c.size, 'x'));
        ASSERT_EQ(::chmod(logPath().c_str(), 0622), 0);
        const int errorFd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(errorFd, 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::dup2(errorFd, 2) != 2 || ::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 ||
                ::setuid(kUser) != 0) {
                ::_exit(100);
            }
            LOG_MAX_SIZE = 1000;
            LogInitEx(&log, logPath().c_str(), "T", true, 0);
            for (int line = 0; line < 3; ++line) {
                LogMsgEx(&log, LOG_FILE, 0, "f", "dialog %d", line);
            }
            ::_exit(0);
        }
        ::close(errorFd);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::string said = ReadFile(errors);
        EXPECT_EQ(ReadFile(logPath()).size(), c.size + 65 * c.written) << c.size;
        EXPECT_EQ(Occurrences(said, "is over twice its limit"), c.said) << c.size << ": " << said;
    }
}

TEST_F(LogTest, NullHandleDoesNothingAndAFreshHandleInitialisesItself)
{
    const std::string printed = StdoutOf([] {
        LogInitEx(nullptr, nullptr, "x", true, 0);
        LogMsgEx(nullptr, LOG_FILE | LOG_CONSOLE, 0, "f", "nothing");
    });
    EXPECT_EQ(printed, "");

    LogMsgEx(&log, LOG_FILE, 0, "f", "first");
    EXPECT_TRUE(log.ready);
    EXPECT_NE(fileText().find("][(unknown):f"), std::string::npos);
}

TEST_F(LogTest, ReinitialisingAnUnlockedHandleKeepsItsLock)
{
    LogInitEx(&log, nullptr, "T", true, 0);
    pthread_mutex_t* first = log.lock;
    ASSERT_NE(first, nullptr);
    LogInitEx(&log, nullptr, "T", true, 0);
    EXPECT_EQ(log.lock, first);
    LogInitEx(&log, nullptr, "T", true, 0x70);
    EXPECT_EQ(log.lock, first);
}

TEST_F(LogTest, RelativePathIsPlacedInTheDataDirectory)
{
    LogInitEx(&log, "custom.log", "T", true, 0);
    EXPECT_EQ(std::string(log.path), root.dataDir() + "custom.log");
    LogInitEx(&log, "/tmp/elsewhere.log", "T", true, 0);
    EXPECT_EQ(std::string(log.path), "/tmp/elsewhere.log");
}

TEST_F(LogTest, RolloverKeepsNumberedFilesNewestFirst)
{
    LOG_MAX_SIZE = 100;
    LogInitEx(&log, nullptr, "T", true, 0);
    // Each line is 56 + 4 bytes; the third line finds 120 bytes and rolls.
    for (int i = 0; i < 14; ++i) {
        LogMsgEx(&log, LOG_FILE, 0, "f", "L%02d", i);
    }
    EXPECT_EQ(ListDir(root.userDir()), (std::vector<std::string>{"VAgent.log", "VAgent1.log", "VAgent2.log",
                                                                 "VAgent3.log", "VAgent4.log"}));
    // 14 lines, two per file: live holds 12-13, 1 holds 10-11, ... 4 holds 4-5; 0-3 are gone.
    EXPECT_NE(ReadFile(logPath()).find("L12"), std::string::npos);
    EXPECT_NE(ReadFile(root.userDir() + "VAgent1.log").find("L10"), std::string::npos);
    EXPECT_NE(ReadFile(root.userDir() + "VAgent4.log").find("L04"), std::string::npos);
    EXPECT_EQ(ReadFile(root.userDir() + "VAgent4.log").find("L03"), std::string::npos);
}

// Entries planted at the numbered names (directories with something in
// them, a link, another user's file) neither stop rollover nor enter the
// history: they are moved aside and the limit holds.
TEST_F(LogTest, PlantedNumberedEntriesAreMovedAsideAndRolloverGoesOn)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, who alone may move other users' entries aside";
    }
    MakeDirs(root.userDir());
    ::chmod(root.userDir().c_str(), 01777);
    for (const char* name : {"VAgent1.log/x", "VAgent2.log/x", "VAgent3.log/x"}) {
        MakeDirs(root.userDir() + name);
    }
    ASSERT_EQ(::symlink("/etc/passwd", (root.userDir() + "VAgent4.log").c_str()), 0);
    WriteFile(logPath(), "forged\n");
    ASSERT_EQ(::chown(logPath().c_str(), 4343, 4343), 0);

    LOG_MAX_SIZE = 100;
    LogInitEx(&log, nullptr, "T", true, 0);
    for (int i = 0; i < 14; ++i) {
        LogMsgEx(&log, LOG_FILE, 0, "f", "L%02d", i);
    }
    for (const char* name : {"VAgent.log", "VAgent1.log", "VAgent2.log", "VAgent3.log", "VAgent4.log"}) {
        struct stat info;
        ASSERT_EQ(::lstat((root.userDir() + name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_uid == 0) << name;
        EXPECT_LE(info.st_size, 120) << name;
        EXPECT_EQ(ReadFile(root.userDir() + name).find("forged"), std::string::npos) << name;
    }
    EXPECT_NE(ReadFile(logPath()).find("L12"), std::string::npos);
    EXPECT_NE(ReadFile(root.userDir() + "VAgent4.log").find("L04"), std::string::npos);
    // Root's own copy beside the shared directory holds every line, root's alone.
    const std::string copy = root.dataDir() + "VAgent-root.log";
    struct stat info;
    ASSERT_EQ(::stat(copy.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_NE(ReadFile(copy).find("L13"), std::string::npos);
    EXPECT_NE(ReadFile(root.dataDir() + "VAgent-root4.log").find("L04"), std::string::npos);
}

TEST_F(LogTest, RolloverWithOneFileDeletesTheFullLog)
{
    LOG_MAX_SIZE = 100;
    LOG_MAX_FILES = 1;
    LogInitEx(&log, nullptr, "T", true, 0);
    for (int i = 0; i < 3; ++i) {
        LogMsgEx(&log, LOG_FILE, 0, "f", "L%02d", i);
    }
    EXPECT_EQ(ListDir(root.userDir()), std::vector<std::string>{"VAgent.log"});
    EXPECT_EQ(fileText().find("L00"), std::string::npos);
    EXPECT_NE(fileText().find("L02"), std::string::npos);
}

// A "." in a directory name once ended the stem there: "/r/logs.d/agent.log"
// rolled to "/r/logs1.log", outside the log's directory, swapping out and
// deleting whatever stood there.
TEST_F(LogTest, NumberedFilesStayBesideTheLiveOneWhenADirectoryHasADot)
{
    const std::string dir = root.root() + "/logs.d/";
    MakeDirs(dir);
    WriteFile(root.root() + "/logs1.log", "not the log's\n");
    LogInitEx(&log, (dir + "agent.log").c_str(), "T", true, 0);
    LogMsgEx(&log, LOG_FILE, 0, "f", "one");
    LogFileRollover(&log, true);
    ASSERT_TRUE(PathExists(dir + "agent1.log"));
    EXPECT_NE(ReadFile(dir + "agent1.log").find("] one\n"), std::string::npos);
    EXPECT_FALSE(PathExists(dir + "agent.log"));
    EXPECT_EQ(ReadFile(root.root() + "/logs1.log"), "not the log's\n");
}

TEST_F(LogTest, FailuresAreReportedOnStandardOutputAndTheCallerGoesOn)
{
    // A directory where the log file should be: a user's line is lost,
    // reported; root moves it aside (it is no history) and makes a fresh log.
    MakeDirs(logPath() + "/inner");
    const std::string directory = StdoutOf([&] {
        LogInitEx(&log, nullptr, "T", true, 0);
        LogMsgEx(&log, LOG_FILE, 0, "f", "lost");
    });
    if (geteuid() == 0) {
        EXPECT_EQ(directory, "");
        EXPECT_FALSE(PathExists(root.userDir() + "VAgent1.log"));
        const std::vector<std::string> names = ListDir(root.userDir());
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return name.rfind(".vsafe-moved-", 0) == 0 && PathExists(root.userDir() + name + "/inner");
        })) << names.size();
        EXPECT_NE(ReadFile(logPath()).find("] lost\n"), std::string::npos);
    } else {
        EXPECT_EQ(directory, "Error writing to log file: " + logPath() + " (21) Is a directory\n");
    }

    // A path below a plain file: its size cannot be taken, nor can it be
    // opened, and each step says so with that errno.
    WriteFile(root.root() + "/plain", "x");
    const std::string below = root.root() + "/plain/VAgent.log";
    const std::string notDirectory = StdoutOf([&] {
        LogInitEx(&log, below.c_str(), "T", true, 0);
        LogFileRollover(&log, true);
    });
    EXPECT_EQ(notDirectory, "Error getting file size: (20) " + below + "\n");
    const std::string line = StdoutOf([&] { LogMsgEx(&log, LOG_FILE, 0, "f", "lost"); });
    EXPECT_EQ(line, "Error getting file size: (20) " + below + "\nError writing to log file: " + below +
                        " (20) Not a directory\n");

    // A missing file is no error.
    const std::string missing = StdoutOf([&] {
        LogInitEx(&log, (root.root() + "/missing.log").c_str(), "T", true, 0);
        LogFileRollover(&log, true);
    });
    EXPECT_EQ(missing, "");

    // An unlocked write without a lock is refused with its message.
    LogStruct bare;
    std::memset(&bare, 0, sizeof bare);
    std::snprintf(bare.path, sizeof bare.path, "%s/bare.log", root.root().c_str());
    const std::string refused = StdoutOf([&] { LogMsgWrite(&bare, "line\n"); });
    EXPECT_EQ(refused, "Error acquiring lock to access log file: " + root.root() +
                           "/bare.log to log message line\n\n");
    EXPECT_FALSE(PathExists(root.root() + "/bare.log"));
}

TEST(Lock, NullLocksAreRefused)
{
    EXPECT_FALSE(AcquireLock(nullptr));
    EXPECT_FALSE(ReleaseLock(nullptr));
    pthread_mutex_t* lock = CreateLock("VAgentLogLock");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(AcquireLock(lock));
    EXPECT_TRUE(ReleaseLock(lock));
    DestroyLock(lock);
}
