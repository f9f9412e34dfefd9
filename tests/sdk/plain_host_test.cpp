#include "sdk/plain_host.h"

#include <gtest/gtest.h>

namespace gk::sdk {
namespace {

TEST(PlainHost, WaitsForEverWhenToldToAndRunsATimerNoSoonerThanItsPeriod) {
    CPlainHost host;
    bool posted = false;
    const CSubscription task = host.Post([&] { posted = true; });
    EXPECT_TRUE(host.RunUntil([&] { return posted; }, Duration::max()));

    bool fired = false;
    const CSubscription timer = host.StartTimer(Duration::max(), [&] { fired = true; });
    host.RunOnce();
    EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace gk::sdk
