// The comparison of a terminal's users with the server's.

#include "console/sync/user_diff.h"

#include <gmock/gmock.h>

namespace gk::console {
namespace {

using testing::ElementsAre;

struct Case {
    const char* name;
    QStringList server;
    QStringList terminal;
    std::vector<bool> serverMarks;
    std::vector<bool> terminalMarks;
};

class CompareUsers : public testing::TestWithParam<Case> {};

TEST_P(CompareUsers, MarksWhatOneSideLacks) {
    const Case& c = GetParam();
    const UserListMarks marks = CompareUserLists(c.server, c.terminal);
    EXPECT_EQ(marks.server, c.serverMarks);
    EXPECT_EQ(marks.terminal, c.terminalMarks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareUsers,
    testing::Values(Case{"Equal", {"0001", "0002"}, {"0001", "0002"}, {false, false}, {false, false}},
                    Case{"BothEmpty", {}, {}, {}, {}}, Case{"ServerEmpty", {}, {"0001", "0002"}, {}, {true, true}},
                    Case{"TerminalEmpty", {"0001", "0002"}, {}, {true, true}, {}},
                    // Server 5 is marked although the terminal's list ends while it is compared.
                    Case{"Interleaved", {"0001", "0005", "0009"}, {"0002", "0003"}, {true, true, true}, {true, true}},
                    Case{"OneEachSide", {"0001", "0002"}, {"0001", "0003"}, {false, true}, {false, true}},
                    Case{"LeadingZerosDoNotMatter", {"0012"}, {"12"}, {false}, {false}},
                    Case{"TerminalBelowAndAbove", {"5"}, {"1", "2", "5", "7"}, {false}, {true, true, false, true}}),
    [](const testing::TestParamInfo<Case>& each) { return each.param.name; });

TEST(UserIdValue, ReadsTheLeadingDigitsAsA64BitNumber) {
    EXPECT_EQ(UserIdValue("0012"), 12u);
    EXPECT_EQ(UserIdValue("12345678901234"), 12345678901234u);
    EXPECT_EQ(UserIdValue("12ab3"), 12u);
    EXPECT_EQ(UserIdValue(""), 0u);
}

TEST(MarkedUsers, TakesAUserMarkedOnBothSidesOnce) {
    EXPECT_THAT(MarkedUsers({"0001", "0005"}, {true, true}, {"0003", "0005"}, {true, true}),
                ElementsAre("0001", "0005", "0003"));
    EXPECT_THAT(MarkedUsers({"0001"}, {false}, {"0002"}, {false}), testing::IsEmpty());
}

TEST(SortUserIds, SortsByValueWhateverTheArrivalOrder) {
    QStringList ids{"0010", "2", "0003"};
    SortUserIds(ids);
    EXPECT_THAT(ids, ElementsAre("2", "0003", "0010"));
}

}  // namespace
}  // namespace gk::console
