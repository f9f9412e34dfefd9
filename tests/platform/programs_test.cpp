#include <atomic>
#include <csignal>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/instance_lock.h"
#include "platform/mailbox.h"
#include "platform/process.h"
#include "platform/stop_signals.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"

namespace gk {
namespace {

using testkit::Eventually;
using testkit::kPatience;

Command Shell(const std::string& script) {
    return {.program = "/bin/sh", .arguments = {"-c", script}};
}

TEST(InstanceLock, HasOneHolderInEachHome) {
    const testkit::CTempHome home;
    const testkit::CTempHome otherHome;
    auto lock = CInstanceLock::TryAcquire(home, "program");
    ASSERT_TRUE(lock);
    EXPECT_EQ(CInstanceLock::Holder(home, "program"), getpid());
    EXPECT_FALSE(CInstanceLock::TryAcquire(home, "program"));
    EXPECT_TRUE(CInstanceLock::TryAcquire(otherHome, "program"));

    CProcess child = CProcess::Start({.program = "/bin/sleep", .arguments = {"60"}});
    lock.reset();
    EXPECT_TRUE(Eventually([&] { return !CInstanceLock::Holder(home, "program"); })) << "a child inherited the lock";
    child.Signal(SIGKILL);
    EXPECT_TRUE(child.Wait(kPatience));
}

TEST(InstanceLock, AskingForTheHolderLeavesAHomeWhereNoneRanAsItIs) {
    const testkit::CTempHome parent;
    const CHome empty(parent.File("empty"));
    std::filesystem::create_directory(empty.Root());
    const CHome absent(parent.File("absent"));
    for (const CHome* home : {&empty, &absent}) {
        EXPECT_FALSE(CInstanceLock::Holder(*home, "program"));
        EXPECT_FALSE(std::filesystem::exists(home->File(CHome::kRuntimeFolder))) << home->Root();
    }
    EXPECT_FALSE(std::filesystem::exists(absent.Root()));
}

TEST(Mailbox, ReceivesWhileItExistsEvenInAHomeWithALongPath) {
    const testkit::CTempHome parent;
    const CHome home(parent.File(std::string(150, 'x')));
    std::atomic<std::uint32_t> received = 0;
    {
        const CMailbox mailbox(home, "A Name", [&](const LocalMessage& message) { received = message.wParam; });
        EXPECT_TRUE(MailboxExists(home, "A Name"));
        EXPECT_FALSE(MailboxExists(home, "../run/A Name"));
        EXPECT_TRUE(PostLocalMessage(home, "A Name", {.id = 1, .wParam = 42}));
        EXPECT_TRUE(Eventually([&] { return received == 42; }));
    }
    EXPECT_FALSE(MailboxExists(home, "A Name"));
    EXPECT_FALSE(PostLocalMessage(home, "A Name", {.id = 1}));
}

// A poster keeps its connection, so it must find a program that takes the mailbox after it, and then another that
// takes it over after the first has gone.
TEST(Mailbox, APosterReachesWhoeverHasTheMailboxNow) {
    const testkit::CTempHome home;
    CMailboxPoster poster(home, "box");
    EXPECT_FALSE(poster.Post({.id = 1}));
    for (const std::uint32_t round : {1U, 2U}) {
        std::atomic<std::uint32_t> received = 0;
        {
            const CMailbox mailbox(home, "box", [&](const LocalMessage& message) { received += message.wParam; });
            EXPECT_TRUE(poster.Post({.id = 1, .wParam = round}));
            EXPECT_TRUE(poster.Post({.id = 1, .wParam = round}));
            EXPECT_TRUE(Eventually([&] { return received == 2 * round; })) << round;
        }
    }
    EXPECT_FALSE(poster.Post({.id = 1}));
}

// A mailbox's file that its program left behind refuses every connection, but the program that takes the mailbox
// next is reached.
TEST(Mailbox, APosterReachesTheProgramAfterOneThatLeftItsFileBehind) {
    const testkit::CTempHome home;
    {
        const CDescriptor left(socket(AF_UNIX, SOCK_DGRAM, 0));
        sockaddr_un address{.sun_family = AF_UNIX};
        const std::string path = (home.Folder(CHome::kRuntimeFolder) / "box.sock").string();
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(bind(left.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    CMailboxPoster poster(home, "box");
    EXPECT_FALSE(poster.Post({.id = 1}));
    EXPECT_FALSE(poster.Post({.id = 1}));

    std::atomic<std::uint32_t> received = 0;
    const CMailbox mailbox(home, "box", [&](const LocalMessage& message) { received = message.wParam; });
    EXPECT_TRUE(Eventually([&] { return poster.Post({.id = 1, .wParam = 7}) && received == 7; }));
}

TEST(Mailbox, DropsMessagesOfAnotherUser) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
    const testkit::CTempHome home;
    std::atomic<std::uint32_t> sum = 0;
    const CMailbox mailbox(home, "box", [&](const LocalMessage& message) { sum += message.id; });

    // The bare system call changes this thread alone; it keeps root's access to the files.
    std::jthread([&] {
        constexpr uid_t kNobody = 65534;
        ASSERT_EQ(syscall(SYS_setresuid, kNobody, 0, 0), 0);
        EXPECT_TRUE(PostLocalMessage(home, "box", {.id = 1}));
    }).join();
    EXPECT_TRUE(PostLocalMessage(home, "box", {.id = 2}));

    ASSERT_TRUE(Eventually([&] { return sum >= 2; }));
    EXPECT_EQ(sum, 2);
}

TEST(Process, GetsItsInputAndEnvironmentAndReportsItsEnd) {
    const testkit::CTempHome home;
    Command command = Shell("echo \"$(cat) $HOME\"; exit 3");
    command.environment = {"HOME=elsewhere"};
    command.input = "handed over";
    command.output = home.File("output");

    CProcess child = CProcess::Start(command);
    ASSERT_TRUE(child.Wait(kPatience));
    EXPECT_EQ(child.ExitCode(), 3);
    EXPECT_EQ(ReadFile(command.output), "handed over elsewhere\n");
    EXPECT_FALSE(CProcess::Open(child.Id()));
}

TEST(Process, ADetachedOneIsFoundByItsIdAndCanBeEnded) {
    const testkit::CTempHome home;
    Command command = Shell("echo $$; exec sleep 60");
    command.output = home.File("id");
    CProcess::StartDetached(command);
    ASSERT_TRUE(Eventually([&] { return ReadFile(command.output) != ""; }));

    auto process = CProcess::Open(LeadingNumber(*ReadFile(command.output)));
    ASSERT_TRUE(process && process->IsRunning());
    process->Signal(SIGTERM);
    EXPECT_TRUE(process->Wait(kPatience));
}

TEST(Process, OneThatCannotRunIsAnError) {
    for (const char* program : {"/no/such/program", "sh"}) {
        EXPECT_THROW(CProcess::Start({.program = program}), std::system_error);
        EXPECT_THROW(CProcess::StartDetached({.program = program}), std::system_error);
    }
}

TEST(StopSignals, OneThatCameEarlyIsNotLost) {
    HoldStopSignals();
    kill(getpid(), SIGTERM);
    std::atomic<bool> stopped = false;
    const CStopSignals signals([&] { stopped = true; });
    EXPECT_TRUE(Eventually([&] { return stopped.load(); }));
}

// A build tree keeps data beside the programs and libraries in lib/; an installation has folders of its own for both,
// which win even while a file is missing from them, so that a missing file is named where it belongs.
TEST(SuiteFolders, AreTheInstallationsWhereItHasThem) {
    const testkit::CTempHome tree;
    const Path build = tree.Root() / "build";
    const Path usr = tree.Root() / "usr";
    std::filesystem::create_directories(build / "bin");
    std::filesystem::create_directories(usr / "bin");
    std::filesystem::create_directories(usr / "share/gatehall");
    std::filesystem::create_directories(usr / "lib/gatehall");

    EXPECT_EQ(DataFolder(build / "bin"), build / "bin");
    EXPECT_EQ(LibraryFolder(build / "bin"), build / "lib");
    EXPECT_EQ(DataFolder(usr / "bin"), usr / "share/gatehall");
    EXPECT_EQ(LibraryFolder(usr / "bin"), usr / "lib/gatehall");
    // A data file lying beside an installed program, as an older layout left it, is not taken.
    AppendToFile(usr / "bin/WarningSound.wav", "old");
    EXPECT_EQ(DataFolder(usr / "bin"), usr / "share/gatehall");
}

}  // namespace
}  // namespace gk
