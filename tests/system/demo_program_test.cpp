#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/instance_lock.h"
#include "platform/process.h"
#include "protocol/local_messages.h"
#include "testkit/base/temp_home.h"
#include "testkit/base/wait.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

constexpr std::string_view kHomeLine = "Demonstration home ";

/// GKDemo, with its temporary folders inside one of the test's own, which goes even when the test fails.
class CDemoRun {
public:
    explicit CDemoRun(std::string_view platform)
        : m_process(CProcess::Start({.program = ProgramFolder() / "GKDemo",
                                     .environment = {"TMPDIR=" + m_folder.Root().string(), "DISPLAY=",
                                                     "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=" + std::string(platform)},
                                     .output = m_folder.File("output.txt")})) {}

    ~CDemoRun() {
        if (m_process.Wait(Duration::zero())) return;
        m_process.Signal(SIGKILL);
        m_process.Wait(kPatience);
    }

    CProcess& Process() { return m_process; }
    std::string Output() const { return ReadFile(m_folder.File("output.txt")).value_or(""); }

    /// The one that it has announced.
    CHome Home() const {
        std::string output;
        EXPECT_TRUE(Eventually([&] { return (output = Output()).find(", removed") != std::string::npos; }));
        const std::size_t start = output.find(kHomeLine) + kHomeLine.size();
        return CHome(output.substr(start, output.find(", removed") - start));
    }

    std::size_t Lines(std::string_view text) const {
        const std::string output = Output();
        std::size_t count = 0;
        for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) {
            ++count;
        }
        return count;
    }

private:
    CTempHome m_folder;
    CProcess m_process;
};

/// Each of the programs, once it has started in the home.
std::vector<CProcess> Running(const CHome& home, std::initializer_list<ProgramNames> programs) {
    std::vector<CProcess> running;
    for (const ProgramNames& program : programs) {
        std::optional<pid_t> holder;
        EXPECT_TRUE(Eventually([&] { return (holder = CInstanceLock::Holder(home, program.lock)).has_value(); }))
            << program.file;
        if (std::optional<CProcess> process = holder ? CProcess::Open(*holder) : std::nullopt) {
            running.push_back(std::move(*process));
        }
    }
    return running;
}

void ExpectToEndEverything(CDemoRun& demo, const CHome& home, std::vector<CProcess>& programs, int signal) {
    demo.Process().Signal(signal);
    ASSERT_TRUE(demo.Process().Wait(kPatience));
    EXPECT_EQ(demo.Process().ExitCode(), EXIT_SUCCESS) << demo.Output();
    for (CProcess& program : programs) {
        EXPECT_TRUE(program.Wait(Duration::zero()));
    }
    EXPECT_FALSE(std::filesystem::exists(home.Root()));
}

TEST(DemoProgram, WithoutADisplayPrintsEachEventAndEndsEverythingOnCtrlC) {
    CDemoRun demo("");
    const CHome home = demo.Home();
    std::vector<CProcess> programs = Running(home, {kServerNames, kWatchdogNames});
    EXPECT_THAT(demo.Output(), HasSubstr("Log in as user ID 0001 with the password "));

    // The first events show each outcome: granted and refused by finger, card and password, and an alarm.
    ASSERT_TRUE(Eventually([&] { return demo.Lines("alarm") > 0; })) << demo.Output();
    EXPECT_GE(demo.Lines(" granted"), 2);
    EXPECT_GE(demo.Lines(" refused"), 2);
    EXPECT_THAT(demo.Output(), HasSubstr("Door 1  finger          0002 Mara Lindqvist   granted"));

    ExpectToEndEverything(demo, home, programs, SIGINT);
}

TEST(DemoProgram, WithADisplayOpensConsoleAndMonitorAndEndsThemOnSigterm) {
    if (!std::filesystem::exists(ProgramFolder() / kConsoleNames.file)) GTEST_SKIP() << "Built without windows";
    CDemoRun demo("offscreen");
    const CHome home = demo.Home();
    std::vector<CProcess> programs = Running(home, {kServerNames, kWatchdogNames, kMonitorNames, kConsoleNames});
    EXPECT_EQ(demo.Lines(" Door "), 0);

    ExpectToEndEverything(demo, home, programs, SIGTERM);
}

TEST(DemoProgram, ExplainsItselfInsteadOfStarting) {
    const CTempHome folder;
    for (const std::string argument : {"--help", "--what"}) {
        CProcess demo = CProcess::Start({.program = ProgramFolder() / "GKDemo",
                                         .arguments = {argument},
                                         .environment = {"TMPDIR=" + folder.Root().string()},
                                         .output = folder.File("output.txt")});
        ASSERT_TRUE(demo.Wait(kPatience));
        EXPECT_EQ(demo.ExitCode(), argument == "--help" ? EXIT_SUCCESS : EXIT_FAILURE);
        EXPECT_THAT(ReadFile(folder.File("output.txt")).value_or(""), HasSubstr("Usage: GKDemo"));
        EXPECT_TRUE(std::filesystem::is_empty(folder.Root()) ||
                    std::filesystem::directory_iterator(folder.Root())->path().filename() == "output.txt");
    }
}

}  // namespace
}  // namespace gk::testkit
