#include <cstdlib>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "platform/process.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

// Someone on a machine without a desktop, or whose session names a display that has gone away, starts a program that
// has nothing but windows: it says why it cannot open, and ends with a failure of its own rather than Qt's abort that
// leaves a core behind.
TEST(HeadlessWindows, TheConsoleAndTheMonitorSayWhyTheyCannotOpenAWindowAndEnd) {
    struct Case {
        const char* display;
        const char* said;
    };
    for (const Case& c : {Case{"DISPLAY=", ": it needs a display"},
                          Case{"DISPLAY=:4711", ": it cannot open the display of DISPLAY=:4711"}}) {
        for (const std::string_view program : {"GKAdmin", "GKMonitor"}) {
            SCOPED_TRACE(std::string(program) + " " + c.display);
            CSite site({.server = SiteServer::Program, .start = false});
            const Path output = site.Home().File("output.txt");
            CProcess process = CProcess::Start(
                {.program = ProgramFolder() / program,
                 .environment = {site.Home().Variable(), c.display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
                 .output = output});
            ASSERT_TRUE(process.Wait(kPatience));
            EXPECT_EQ(process.ExitCode(), EXIT_FAILURE);
            EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr(std::string(program) + c.said));
        }
    }
}

// Asking how a window program is used opens no window, with a display or without one.
TEST(HeadlessWindows, TheConsoleAndTheMonitorSayHowTheyAreUsed) {
    for (const char* display : {"DISPLAY=", "QT_QPA_PLATFORM=offscreen"}) {
        for (const std::string_view program : {"GKAdmin", "GKMonitor"}) {
            SCOPED_TRACE(std::string(program) + " " + display);
            const CTempHome home;
            const Path output = home.File("output.txt");
            CProcess process = CProcess::Start({.program = ProgramFolder() / program,
                                                .arguments = {"--help"},
                                                .environment = {home.Variable(), display, "WAYLAND_DISPLAY="},
                                                .output = output});
            ASSERT_TRUE(process.Wait(kPatience));
            EXPECT_EQ(process.ExitCode(), EXIT_SUCCESS);
            EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("Usage: " + std::string(program)));
            EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("data files lie in " + DataFolder().string() + ","));
            EXPECT_THAT(ReadFile(output).value_or(""), HasSubstr("by name in " + LibraryFolder().string() + "."));
        }
    }
}

}  // namespace
}  // namespace gk::testkit
