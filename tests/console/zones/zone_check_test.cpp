// Whether a set of terminal zones can be sent.

#include "console/zones/zone_check.h"

#include <gtest/gtest.h>

namespace gk::console {
namespace {

struct Case {
    const char* name;
    std::vector<TerminalZones> terminals;
    ZoneFault fault;
};

class ZoneCheck : public testing::TestWithParam<Case> {};

TEST_P(ZoneCheck, FindsTheFirstFaultInTheOrderOfChecking) {
    EXPECT_EQ(CheckZones(GetParam().terminals), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneCheck,
    testing::Values(Case{"NoTerminals", {}, ZoneFault::None},
                    Case{"NoZonesAnywhere", {{0, 0}, {0, 0}}, ZoneFault::None},
                    Case{"CrossedPair", {{2, 1}, {1, 2}}, ZoneFault::None},
                    Case{"RingOfThree", {{1, 2}, {2, 3}, {3, 1}, {0, 0}}, ZoneFault::None},
                    Case{"EntryLeftNowhere", {{2, 1}}, ZoneFault::EntryWithoutExit},
                    Case{"ExitEnteredNowhere", {{2, 1}, {1, 2}, {1, 3}}, ZoneFault::ExitWithoutEntry},
                    Case{"SameZoneTwice", {{2, 2}}, ZoneFault::SameZones},
                    Case{"HalfSet", {{2, 0}}, ZoneFault::HalfSet},
                    // The same zones are reported first, although the half set comes earlier in the list.
                    Case{"SameBeatsHalf", {{2, 0}, {3, 3}}, ZoneFault::SameZones},
                    Case{"HalfBeatsUnmatched", {{5, 1}, {0, 4}}, ZoneFault::HalfSet}),
    [](const testing::TestParamInfo<Case>& each) { return each.param.name; });

TEST(ZoneFaultText, EachFaultHasItsMessage) {
    EXPECT_TRUE(ZoneFaultText(ZoneFault::None).isEmpty());
    EXPECT_EQ(ZoneFaultText(ZoneFault::SameZones),
              "You don't have to set the terminal's Zone Entry and Zone Exit the same.");
    EXPECT_EQ(ZoneFaultText(ZoneFault::HalfSet), "If you set Entry(Exit) , you have to set Exit(Entry).");
    EXPECT_EQ(ZoneFaultText(ZoneFault::EntryWithoutExit), "If you set Zone Entry,  you have to set Zone Exit.");
    EXPECT_EQ(ZoneFaultText(ZoneFault::ExitWithoutEntry), "If you set Zone Exit, you have to set Zone Entry. ");
}

}  // namespace
}  // namespace gk::console
