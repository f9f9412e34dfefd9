#include "ui/text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "testkit/base/daylight_saving_zone.h"

namespace gk::ui {
namespace {

TEST(TerminalTime, KeepsTheHourThatDaylightSavingSkipsHere) {
    const testkit::CDaylightSavingZone zone;
    // A terminal's clock need not skip the hour that this machine's clocks skipped.
    const OleDate skipped = *OleDate::FromFields({2024, 3, 31, 2, 30, 15});
    const QDateTime shown = ToQDateTime(skipped);
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.date(), QDate(2024, 3, 31));
    EXPECT_EQ(shown.time(), QTime(2, 30, 15));
    EXPECT_EQ(ToOleDate(shown), skipped);
    EXPECT_TRUE(QLocale(QLocale::English).toString(shown, QLocale::ShortFormat).contains("2:30"));
}

}  // namespace
}  // namespace gk::ui
