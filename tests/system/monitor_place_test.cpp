#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/instance_lock.h"
#include "platform/process.h"
#include "protocol/local_messages.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::HasSubstr;

/// A monitor logged in as the console's Monitoring starts it, without a screen.
CProcess StartMonitor(const CSite& site, const std::string& output) {
    return CProcess::Start({.program = ProgramFolder() / kMonitorNames.file,
                            .environment = {site.Home().Variable(), "QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY="},
                            .input = fmt::format("{}/{}\n", CSite::kManagerId, CSite::kManagerPassword),
                            .output = site.Home().File(output)});
}

// After the server's restart, the console's Monitoring starts a monitor again: the one that lost its server gives it
// its place, where one that still serves keeps it and is only brought forward.
TEST(MonitorPlace, OneThatLostItsServerGivesWayToTheNextStart) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.Start();
    const auto holder = [&] { return CInstanceLock::Holder(site.Home(), kMonitorNames.lock); };

    CProcess first = StartMonitor(site, "first.txt");
    ASSERT_TRUE(Eventually([&] { return holder() == first.Id(); }));
    CProcess turnedAway = StartMonitor(site, "turned_away.txt");
    ASSERT_TRUE(turnedAway.Wait(kPatience));
    EXPECT_EQ(turnedAway.ExitCode(), EXIT_SUCCESS);
    EXPECT_THAT(ReadFile(site.Home().File("turned_away.txt")).value_or(""), HasSubstr("is running already"));
    EXPECT_TRUE(first.IsRunning());

    site.Stop();
    site.Start();
    // The first may take a moment to notice that its server has gone; until then a newcomer is turned away.
    std::optional<CProcess> next;
    EXPECT_TRUE(Eventually([&] {
        if (next && next->IsRunning()) return holder() == next->Id();
        next = StartMonitor(site, "next.txt");
        return false;
    }));
    EXPECT_TRUE(first.Wait(kPatience));
    EXPECT_EQ(first.ExitCode(), EXIT_SUCCESS);

    ASSERT_TRUE(next);
    next->Signal(SIGKILL);
    next->Wait(kPatience);
}

}  // namespace
}  // namespace gk::testkit
