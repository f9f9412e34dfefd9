#include "console/shared/timezone_binding.h"

#include <gmock/gmock.h>

namespace gk::console {
namespace {

using testing::ElementsAre;
using ui::CellAccess;

constexpr int kMonday = 1;  // Rows of the grid
constexpr int kSunday = 7;
constexpr std::size_t kSundayEntry = 1;  // Entries of the record
constexpr std::size_t kMondayEntry = 2;

std::uint32_t Hours(int from, int to) {
    return ((1U << to) - 1) & ~((1U << from) - 1);
}

TEST(TimezoneBinding, ShowsOpenDoorOverPermitWithTheRecordsSundayAtTheBottom) {
    GKTimezone2 timezone;
    timezone.rows[kSundayEntry].hours = 1U << 3;
    timezone.rows[kMondayEntry] = {.hours = Hours(8, 17), .secondWord = 1U << 5};
    TimezoneMinutes minutes{};
    minutes[kMonday][16] = 30;

    ui::CTimezoneGrid grid;
    ShowTimezone(grid, timezone, minutes);
    EXPECT_EQ(grid.GetState({kSunday, 3}), CellAccess::Permit);
    EXPECT_EQ(grid.GetState({kSunday, 4}), CellAccess::Deny);
    EXPECT_EQ(grid.GetState({kMonday, 5}), CellAccess::OpenDoor);
    EXPECT_EQ(grid.GetState({kMonday, 16}), CellAccess::Permit);
    EXPECT_EQ(grid.GetState({0, 12}), CellAccess::Deny);
    EXPECT_EQ(grid.Minute({kMonday, 16}), 30);

    ShowNoTimezone(grid);
    EXPECT_EQ(grid.GetState({kMonday, 0}), CellAccess::Permit);
    EXPECT_EQ(grid.Minute({kMonday, 16}), 0);
}

TEST(TimezoneBinding, TakesTheCellsBackAndOnlyTheMinutesWhereAccessChanges) {
    ui::CTimezoneGrid grid;
    for (int row = 0; row < ui::CTimezoneGrid::kRows; ++row) {
        for (int hour = 0; hour < ui::CTimezoneGrid::kHours; ++hour) {
            const bool permitted = row == kMonday && hour >= 8 && hour < 18;
            grid.SetState({row, hour}, permitted ? CellAccess::Permit : CellAccess::Deny);
        }
    }
    grid.SetState({kSunday, 0}, CellAccess::OpenDoor);
    grid.SetMinute({kMonday, 17}, 30);
    grid.SetMinute({kMonday, 12}, 15);

    GKTimezone2 timezone;
    timezone.rows[kMondayEntry].secondWord = ~0U;  // Nothing of the old record stays.
    TimezoneMinutes minutes{};
    minutes[0][3] = 9;
    TakeTimezone(grid, timezone, minutes);
    EXPECT_EQ(timezone.rows[kMondayEntry], (GKTimezoneRow{.hours = Hours(8, 18)}));
    EXPECT_EQ(timezone.rows[kSundayEntry], (GKTimezoneRow{.hours = 1, .secondWord = 1}));
    EXPECT_EQ(timezone.rows[0], GKTimezoneRow{});
    EXPECT_EQ(minutes[kMonday][17], 30);
    EXPECT_EQ(minutes[kMonday][12], 0);
    EXPECT_EQ(minutes[0][3], 0);

    // And the same again into the grid.
    ui::CTimezoneGrid again;
    ShowTimezone(again, timezone, minutes);
    EXPECT_EQ(again.GetState({kSunday, 0}), CellAccess::OpenDoor);
    EXPECT_EQ(again.GetState({kMonday, 17}), CellAccess::Permit);
    EXPECT_EQ(again.GetState({kMonday, 18}), CellAccess::Deny);
    EXPECT_EQ(again.Minute({kMonday, 17}), 30);
}

TEST(TimezoneBinding, HolidayDatesFollowTheEditionAndSkipEmptyPlaces) {
    GKHolidayList holidays;
    holidays.dates[0] = 1225;
    holidays.dates[2] = 101;
    EXPECT_THAT(HolidayDateTexts(holidays, CEdition()), ElementsAre("12 - 25", "01 - 01"));
    EXPECT_THAT(HolidayDateTexts(holidays, CEdition(20)), ElementsAre("25 / 12", "01 / 01"));
}

TEST(TimezoneBinding, FindsOnlyWhatTheSetHolds) {
    GKTimezoneTable2 set = DefaultTimezoneTable();
    ASSERT_NE(FindTimezone(set, 16), nullptr);
    EXPECT_EQ(FindTimezone(set, 16)->code, 16U);
    EXPECT_EQ(FindHolidayList(set, 3)->code, 3U);
    EXPECT_EQ(FindTimezone(set, 0), nullptr);
    EXPECT_EQ(FindTimezone(set, 17), nullptr);

    // What a failed load leaves.
    set = {};
    EXPECT_EQ(FindTimezone(set, 1), nullptr);
    EXPECT_EQ(FindHolidayList(set, 1), nullptr);
}

}  // namespace
}  // namespace gk::console
