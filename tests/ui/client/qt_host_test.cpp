#include "ui/client/qt_host.h"

#include <gtest/gtest.h>

#include "testkit/gui/event_loop.h"
#include "tests/ui/client/pipe.h"

namespace gk::ui {
namespace {

using namespace testkit;

TEST(QtHost, CallbacksComeFromTheLoopAndMayEndThemselves) {
    CQtHost host;
    const Pipe pipe;
    pipe.Write("never read");
    std::map<std::string, int> calls;
    std::map<std::string, sdk::CSubscription> subscriptions;
    const auto endAfter = [&](int count, const std::string& name) {
        return [&, count, name] {
            if (calls[name] + 1 == count) subscriptions.erase(name);
            ++calls[name];  // The captured name must have survived that.
        };
    };
    subscriptions["watch"] = host.Watch(pipe.reading.Get(), endAfter(2, "watch"));
    subscriptions["timer"] = host.StartTimer(Duration(1), endAfter(5, "timer"));
    subscriptions["post"] = host.Post(endAfter(1, "post"));
    const sdk::CSubscription kept = host.Post(endAfter(0, "kept"));
    host.Post(endAfter(0, "dropped")).Cancel();
    EXPECT_TRUE(calls.empty());

    ASSERT_TRUE(RunUntil([&] { return subscriptions.empty(); }));
    RunPending();
    EXPECT_EQ(calls, (std::map<std::string, int>{{"watch", 2}, {"timer", 5}, {"post", 1}, {"kept", 1}}));
}

}  // namespace
}  // namespace gk::ui
