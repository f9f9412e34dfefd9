#include "platform/text.h"

#include <cmath>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/fixed_text.h"
#include "testkit/base/manual_clock.h"

namespace gk {
namespace {

using namespace std::chrono_literals;
using testkit::At;

TEST(FixedText, IsCutAtACharacterBoundaryAndPadded) {
    FixedText<6> text("longer");
    EXPECT_EQ(text.View(), "longe");
    text = "abc\u20ac";
    EXPECT_EQ(ToHex(AsBytes(text)), "616263000000");
    EXPECT_EQ(text.AssignUnterminated("abc\u20acd").View(), "abc\u20ac");
}

TEST(FixedText, IsNeverReadPastItsField) {
    struct Pair {
        FixedText<4> first;
        FixedText<4> second;
    };
    const Pair pair = ReadRecord<Pair>(TextAsBytes("abcdefgh")).value();
    EXPECT_EQ(fmt::format("{}|{}", pair.first, pair.second), "abcd|efgh");
    EXPECT_FALSE(ReadRecord<Pair>(TextAsBytes("abcdefgh"), 1));
    EXPECT_FALSE(ReadRecord<Pair>(TextAsBytes("abcdefgh"), SIZE_MAX));
    EXPECT_EQ(ReadPaddedRecord<Pair>(TextAsBytes("abcde")).second, "e");
}

TEST(Bytes, HexAndSecretsAreComparedWhole) {
    EXPECT_EQ(FromHex("00aF"), (Bytes{0x00, 0xAF}));
    for (const char* bad : {"a", "0g", "-1", " 1"}) {
        EXPECT_FALSE(FromHex(bad)) << bad;
    }
    EXPECT_TRUE(EqualInConstantTime(Bytes{1, 2}, Bytes{1, 2}));
    EXPECT_FALSE(EqualInConstantTime(Bytes{1, 2}, Bytes{1, 3}));
    EXPECT_FALSE(EqualInConstantTime(Bytes{1, 0}, Bytes{1}));
    EXPECT_FALSE(EqualInConstantTime(Bytes{}, Bytes{1}));
}

TEST(OleDate, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(At(1899, 12, 30).Days(), 0);
    EXPECT_EQ(At(1900, 1, 4, 6).Days(), 5.25);
    EXPECT_EQ(At(1899, 12, 29, 6).Days(), -1.25);
    EXPECT_EQ(OleDate(-1.25).ToString(), "1899-12-29 06:00:00");
    EXPECT_EQ(At(2010, 1, 13).DayOfWeek(), 3);
    EXPECT_EQ(At(2024, 2, 28, 23, 59, 59) + 1s, At(2024, 2, 29));
    EXPECT_LT(OleDate(-1.25), OleDate(-1.5));
}

TEST(OleDate, KeepsEverySecondOfTheLastDay) {
    const OleDate midnight = At(9999, 12, 31);
    for (auto second = 0s; second < 24h; ++second) {
        ASSERT_EQ(midnight + second - midnight, second);
    }
}

TEST(OleDate, RefusesWhatIsNoDate) {
    EXPECT_EQ(OleDate::Parse("2026-1-5 8:07"), At(2026, 1, 5, 8, 7));
    EXPECT_EQ(OleDate::Parse("2026-01-05"), At(2026, 1, 5));
    for (const char* bad : {"", "2026-01", "2025-02-29", "2026-01-05 8", "2026-01-05 24:00", "2026-01-05' OR 1=1"}) {
        EXPECT_FALSE(OleDate::Parse(bad)) << bad;
    }
    for (const double days : {std::nan(""), 1e300, -1e300}) {
        EXPECT_FALSE(OleDate(days).IsValid());
        EXPECT_EQ(OleDate(days).ToString(), "1899-12-30 00:00:00");
    }
}

}  // namespace
}  // namespace gk
