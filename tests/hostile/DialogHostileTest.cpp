// VUserAlert under hostile conditions, as processes against a temporary
// agent root: many dialogs at once, vanishing and broken directories, a
// full disk, credentials in everything that may reach the log.
#include "FileHelpers.h"
#include "TempAgentRoot.h"
#include "VUAMarkerMgr.h"
#include "WaitUntil.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class DialogHostileTest : public ::testing::Test
{
protected:
    // `inChild` runs in the child before the program (limits, mounts).
    std::unique_ptr<QProcess> start(const QStringList& options, std::function<void()> inChild = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VORA_AGENT_ROOT", QString::fromStdString(root.root()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (inChild) {
            process->setChildProcessModifier(inChild);
        }
        process->start(QStringLiteral(VUSERALERT_PATH), options);
        EXPECT_TRUE(process->waitForStarted(30000)) << process->errorString().toStdString();
        return process;
    }

    static void expectCleanExit(QProcess& process)
    {
        ASSERT_TRUE(WaitForEnd(process, 60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }

    TempAgentRoot root;
};

} // namespace

TEST_F(DialogHostileTest, TwentyDialogsAtOnceEachAnswerWhereItBelongs)
{
    constexpr int kDialogs = 20;
    std::vector<std::unique_ptr<QProcess>> dialogs;
    for (int i = 0; i < kDialogs; ++i) {
        dialogs.push_back(start({QStringLiteral("-suffix=h%1").arg(i), "-ok", "-cancel", "-timeout=300",
                                 i % 2 == 0 ? "-default=yes" : "-default=cancel"}));
    }
    for (int i = 0; i < kDialogs; ++i) {
        VUAMarkerMgr agent("h" + std::to_string(i));
        agent.Publish(MARKER_MESG, "for h" + std::to_string(i));
        ASSERT_TRUE(WaitUntil([&] { return !agent.Exists(MARKER_MESG); }, 30000)) << i;
        agent.Publish(MARKER_SETTIMEOUT, "0");
    }
    for (auto& dialog : dialogs) {
        expectCleanExit(*dialog);
    }
    for (int i = 0; i < kDialogs; ++i) {
        const VUAMarkerMgr agent("h" + std::to_string(i));
        const VUA_MarkerType expected = i % 2 == 0 ? MARKER_YES : MARKER_CANCEL;
        const VUA_MarkerType other = i % 2 == 0 ? MARKER_CANCEL : MARKER_YES;
        EXPECT_EQ(ReadFile(agent.GetFilePath(expected)), i % 2 == 0 ? "yes\n" : "cancel\n") << i;
        EXPECT_FALSE(agent.Exists(other)) << i;
        EXPECT_FALSE(agent.Exists(MARKER_SETTIMEOUT)) << i;
    }
}

TEST_F(DialogHostileTest, MarkerDirectoryRemovedWhileOpenStillObeysExit)
{
    auto dialog = start({"-suffix=gone", "-yesno", "-timeout=300"});
    VUAMarkerMgr agent(std::string("gone"));
    agent.Write(MARKER_SHOWOK);
    ASSERT_TRUE(WaitUntil([&] { return !agent.Exists(MARKER_SHOWOK); }));
    RemoveTree(root.userDir());
    WaitUntil([] { return false; }, 300); // several polls against a missing directory
    MakeDirs(root.userDir());
    agent.Write(MARKER_EXIT);
    expectCleanExit(*dialog);
}

TEST_F(DialogHostileTest, MarkerDirectoryRemovedWhileOpenStillTimesOut)
{
    auto dialog = start({"-suffix=gone2", "-ok", "-default=yes", "-timeout=1"});
    RemoveTree(root.userDir());
    expectCleanExit(*dialog);
}

TEST_F(DialogHostileTest, LogFileThatIsADirectoryDoesNotStopTheAnswer)
{
    MakeDirs(root.userDir() + "VAgent.log");
    auto dialog = start({"-suffix=logdir", "-ok", "-default=yes", "-timeout=1"});
    expectCleanExit(*dialog);
    EXPECT_EQ(ReadFile(VUAMarkerMgr(std::string("logdir")).GetFilePath(MARKER_YES)), "yes\n");
}

TEST_F(DialogHostileTest, UnusableDataDirectoryStillClosesAndExits)
{
    // A plain file where the per-user directory should be: nothing can be
    // created, read or written below it.
    MakeDirs(root.dataDir());
    WriteFile(root.root() + "/Orvel/VORA/data/user", "not a directory");
    auto dialog = start({"-suffix=nodir", "-ok", "-default=yes", "-timeout=1"});
    expectCleanExit(*dialog);
}

TEST_F(DialogHostileTest, FullDiskStillClosesAndExits)
{
    root.writeConfig("debug=all\n");
    // No file may grow: every write fails with EFBIG instead of killing the
    // process (SIGXFSZ ignored).
    auto dialog = start({"-suffix=full", "-ok", "-default=yes", "-timeout=1"}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit none = {0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    expectCleanExit(*dialog);
    const VUAMarkerMgr agent(std::string("full"));
    if (agent.Exists(MARKER_YES)) {
        EXPECT_EQ(ReadFile(agent.GetFilePath(MARKER_YES)), ""); // created, but nothing could be written
    }
}

TEST_F(DialogHostileTest, CredentialsNeverReachTheLogUnmasked)
{
    root.writeConfig("debug=all\n"
                     "companyname=Acme\n"
                     "smb://admin:Secret1@fileserver/share=x\n"
                     "password=Secret2\n");
    const std::string suffix = "smb://svc:Secret3@host password=Secret4,x";
    auto dialog = start({QString::fromStdString("-suffix=" + suffix),
                         "-message=smb://u:Secret5@h password=Secret6", "-ok", "-timeout=1"});
    VUAMarkerMgr agent(suffix);
    agent.Write(MARKER_MESG, "mount smb://u:Secret7@h password=Secret8");
    expectCleanExit(*dialog);

    // Marker names too long for the file system: the lines that say so
    // carry the suffix as given, masked, never its file-name form.
    const std::string tooLong = "smb://bob:Secret9@host/" + std::string(250, 'a');
    auto named = start({QString::fromStdString("-suffix=" + tooLong), "-ok", "-default=yes", "-timeout=1"});
    expectCleanExit(*named);
    const std::string said = named->readAll().toStdString();
    EXPECT_NE(said.find("marker names for suffix smb://bob:xxxxxx@host/aaa"), std::string::npos) << said;
    EXPECT_NE(said.find("the answer \"yes\" is lost"), std::string::npos) << said;
    EXPECT_EQ(said.find("Secret"), std::string::npos) << said;

    const std::string log = ReadFile(root.userDir() + "VAgent.log");
    EXPECT_NE(log.find("suffix provided, set as smb://svc:xxxxxx@host password=xxxxxx,x"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Invalid input name: smb://admin:xxxxxx@fileserver/share"), std::string::npos) << log;
    EXPECT_NE(log.find("marker names for suffix smb://bob:xxxxxx@host/aaa"), std::string::npos) << log;
    EXPECT_EQ(log.find("Secret"), std::string::npos) << log;
}

// A marker the dialog cannot remove for want of anything but permission
// is still carried out (found again, it would be carried out again): EXIT
// on a read-only file system, or with a mount point at its name, closes
// the dialog at once instead of leaving it to its time-out.
TEST_F(DialogHostileTest, AMarkerThatCannotBeRemovedIsStillCarriedOut)
{
    const std::string cover = root.root() + "/cover";
    WriteFile(cover, "");
    const struct
    {
        const char* suffix;
        const char* error;
        bool mountPoint;
    } cases[] = {{"readonly", "Read-only file system", false},
                 {"mountpoint", "Device or resource busy", true}};
    for (const auto& [suffix, error, mountPoint] : cases) {
        const VUAMarkerMgr agent{std::string(suffix)};
        agent.Write(MARKER_EXIT);
        const std::string directory = root.userDir();
        const std::string exitPath = agent.GetFilePath(MARKER_EXIT);
        const bool coverMarker = mountPoint;
        // In a mount namespace of the dialog's own: the directory bound
        // read-only over itself, or a file bound over the marker.
        auto dialog = start({QStringLiteral("-suffix=%1").arg(suffix), "-yesno", "-timeout=300"}, [=] {
            const bool made =
                ::unshare(CLONE_NEWNS) == 0 &&
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                (coverMarker
                     ? ::mount(cover.c_str(), exitPath.c_str(), nullptr, MS_BIND, nullptr) == 0
                     : ::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                           ::mount(nullptr, directory.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                   nullptr) == 0);
            if (!made) {
                ::_exit(77);
            }
        });
        ASSERT_TRUE(WaitForEnd(*dialog, 60000)) << suffix << " was left to its time-out";
        if (dialog->exitCode() == 77) {
            GTEST_SKIP() << "needs a mount namespace of its own (CAP_SYS_ADMIN)";
        }
        EXPECT_EQ(dialog->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(dialog->exitCode(), 0);
        const std::string said = dialog->readAll().toStdString();
        EXPECT_NE(
            said.find(std::string("cannot remove marker VUSERALERT_EXIT.") + suffix + " (" + error + ")"),
            std::string::npos)
            << said;
        ::unlink(exitPath.c_str());
    }
}
