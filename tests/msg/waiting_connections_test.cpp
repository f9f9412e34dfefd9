#include "msg/waiting_connections.h"

#include <gtest/gtest.h>

namespace gk::msg {
namespace {

using namespace std::chrono_literals;

TEST(WaitingConnections, TheBusiestAddressYieldsItsOldestAndTiesTheLongestWaiting) {
    const TimePoint start{};
    const struct {
        const char* what;
        std::vector<WaitingConnection> waiting;
        std::optional<ConnectionId> yielding;
    } cases[] = {
        {"none waits", {}, std::nullopt},
        {"the flood goes, however young",
         {{1000, "10.0.0.9", start}, {1001, "10.0.0.2", start + 2s}, {1002, "10.0.0.2", start + 1s}},
         1002},
        {"one each: the longest waiting",
         {{1000, "10.0.0.1", start + 3s}, {1001, "10.0.0.2", start + 1s}, {1002, "10.0.0.3", start + 2s}},
         1001},
    };
    for (const auto& [what, waiting, yielding] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ChooseYieldingConnection(waiting), yielding);
    }
}

}  // namespace
}  // namespace gk::msg
