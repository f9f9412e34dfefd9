#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/process.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

/// Lines that parse, but are wrong, beneath what the installation wrote. The report counts them from {0}.
struct WrongFile {
    std::string_view lines;
    std::string_view report;
    bool stops = true;
};

constexpr WrongFile kWrongFiles[] = {
    {"GK_CHUNKSIZE_TERMINAL = \"abc\"\n", ":{0}: GK_CHUNKSIZE_TERMINAL must be a number from 1 to 2147483647"},
    {"GK_WARNING_SNDCYCLE = 21\n", ":{0}: GK_WARNING_SNDCYCLE is 21, but must be from 1 to 20"},
    {"GK_DB_FILE = 5\n", ":{0}: GK_DB_FILE must be a text in quotes, not a number"},
    {"GK_OUTPUT_FOLDERS = 5\n", ":{0}: GK_OUTPUT_FOLDERS must be a text in quotes, not a number"},
    {"GK_LINK_KEY = \"a4073c915e28d64\"\n", ":{0}: GK_LINK_KEY must be 16 hexadecimal digits"},
    {"GK_TIMEOUT = 5\n\nGK_TIMEOUT = 6\n", ":{1}: GK_TIMEOUT is set twice, first on line {0}"},
    {"GK_WARNING_SOUND = 1\n", ":{0}: GK_WARNING_SOUND is no setting of this system and is ignored", false},
};

constexpr std::string_view kPrograms[] = {"GKServer", "GKSvrChk", "GKSetup", "GKAdmin", "GKMonitor"};
constexpr std::string_view kWindowed[] = {"GKAdmin", "GKMonitor"};

/// Runs the program in the site's home until it has said that, and ends it if it is still waiting for somebody.
void ExpectToSay(const CSite& site, std::string_view program, const WrongFile& file, const std::string& report) {
    const bool windowed = std::ranges::find(kWindowed, program) != std::end(kWindowed);
    const Path output = site.Home().File("output.txt");
    CProcess process = CProcess::Start({.program = ProgramFolder() / program,
                                        .environment = {site.Home().Variable(), "DISPLAY=", "WAYLAND_DISPLAY=",
                                                        windowed ? "QT_QPA_PLATFORM=offscreen" : "QT_QPA_PLATFORM="},
                                        .output = output});
    const auto said = [&] { return ReadFile(output).value_or("").find(report) != std::string::npos; };
    EXPECT_TRUE(Eventually(said)) << ReadFile(output).value_or("");
    EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr(site.Home().File("settings.toml").string()));
    if (windowed) {
        process.Signal(SIGKILL);  // Its message box or its log-in waits for an operator.
    } else if (!file.stops && program == "GKServer") {
        EXPECT_TRUE(process.IsRunning());
        process.Signal(SIGTERM);
    } else {
        // A watchdog that may start ends at once all the same, since the site holds the place of one.
        EXPECT_TRUE(process.Wait(kPatience));
        EXPECT_EQ(process.ExitCode() == EXIT_SUCCESS, !file.stops && program == "GKSetup");
    }
    if (!process.Wait(kPatience)) process.Signal(SIGKILL);
    process.Wait(kPatience);
}

TEST(SettingsCheck, EachProgramRefusesWrongValuesAndRepeatedKeysAndWarnsOfUnknownOnes) {
    for (const WrongFile& file : kWrongFiles) {
        for (const std::string_view program : kPrograms) {
            SCOPED_TRACE(fmt::format("{} with {}", program, file.lines));
            CSite site({.server = SiteServer::Program, .start = false});
            const Path settings = site.Home().File("settings.toml");
            const auto first = std::ranges::count(ReadFile(settings).value(), '\n') + 1;
            const std::string report = fmt::format(fmt::runtime(file.report), first, first + 2);
            AppendToFile(settings, file.lines);
            ExpectToSay(site, program, file, report);
        }
    }
}

}  // namespace
}  // namespace gk::testkit
