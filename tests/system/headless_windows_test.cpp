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

// Someone on a machine without a desktop starts a program that has nothing but windows: it says why it cannot open,
// and ends with a failure of its own rather than an abort that leaves a core behind.
TEST(HeadlessWindows, TheConsoleAndTheMonitorSayThatTheyNeedADisplayAndEnd) {
    for (const std::string_view program : {"GKAdmin", "GKMonitor"}) {
        SCOPED_TRACE(program);
        CSite site({.server = SiteServer::Program, .start = false});
        const Path output = site.Home().File("output.txt");
        CProcess process = CProcess::Start(
            {.program = ProgramFolder() / program,
             .environment = {site.Home().Variable(), "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
             .output = output});
        ASSERT_TRUE(process.Wait(kPatience));
        EXPECT_EQ(process.ExitCode(), EXIT_FAILURE);
        const std::string said = ReadFile(output).value_or("");
        EXPECT_THAT(said, HasSubstr(std::string(program) + ": it needs a display"));
    }
}

// One whose session names a display that has gone away is told so too, where Qt would abort.
TEST(HeadlessWindows, TheConsoleAndTheMonitorSayThatTheirDisplayCannotBeOpened) {
    for (const std::string_view program : {"GKAdmin", "GKMonitor"}) {
        SCOPED_TRACE(program);
        CSite site({.server = SiteServer::Program, .start = false});
        const Path output = site.Home().File("output.txt");
        CProcess process = CProcess::Start(
            {.program = ProgramFolder() / program,
             .environment = {site.Home().Variable(), "DISPLAY=:4711", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
             .output = output});
        ASSERT_TRUE(process.Wait(kPatience));
        EXPECT_EQ(process.ExitCode(), EXIT_FAILURE);
        EXPECT_THAT(ReadFile(output).value_or(""),
                    HasSubstr(std::string(program) + ": it cannot open the display of DISPLAY=:4711"));
    }
}

}  // namespace
}  // namespace gk::testkit
