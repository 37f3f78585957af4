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
#include <memory>
#include <sys/resource.h>

namespace {

class DialogHostileTest : public ::testing::Test
{
protected:
    std::unique_ptr<QProcess> start(const QStringList& options, bool fileSizeLimit = false)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VORA_AGENT_ROOT", QString::fromStdString(root.root()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        if (fileSizeLimit) {
            // No file may grow: every write fails with EFBIG instead of
            // killing the process (SIGXFSZ ignored).
            process->setChildProcessModifier([] {
                std::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit none = {0, 0};
                setrlimit(RLIMIT_FSIZE, &none);
            });
        }
        process->start(QStringLiteral(VUSERALERT_PATH), options);
        EXPECT_TRUE(process->waitForStarted(30000)) << process->errorString().toStdString();
        return process;
    }

    static void expectCleanExit(QProcess& process)
    {
        ASSERT_TRUE(process.waitForFinished(60000));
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
    auto dialog = start({"-suffix=full", "-ok", "-default=yes", "-timeout=1"}, true);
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

    const std::string log = ReadFile(root.userDir() + "VAgent.log");
    EXPECT_NE(log.find("suffix provided, set as smb://svc:xxxxxx@host password=xxxxxx,x"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Invalid input name: smb://admin:xxxxxx@fileserver/share"), std::string::npos) << log;
    EXPECT_EQ(log.find("Secret"), std::string::npos) << log;
}
