#include "protocol/terminal_records.h"

#include <map>

#include <gtest/gtest.h>

#include "protocol/template_packing.h"
#include "protocol/timezone_records.h"

namespace gk {
namespace {

GKTemplateSlot Slot(const char* digits) {
    return GKTemplateSlot::From(FromHex(digits).value()).value();
}

TEST(TemplatePacking, WritesAndReadsBothForms) {
    const struct {
        GKFingerprintBlock templates;
        TemplatePacking packing;
        const char* digits;
    } cases[] = {
        {{}, TemplatePacking::PerTemplate, "0000000000000000"},
        {{}, TemplatePacking::PerFinger, "0000000000000000"},
        {{{Slot("a1"), Slot(""), Slot("c1c2"), Slot("d1")}}, TemplatePacking::PerTemplate, "0100000002000100a1c1c2d1"},
        {{{Slot("a1a2"), Slot("b1b2")}}, TemplatePacking::PerFinger, "0200000000000000a1a2b1b2"},
        {{{Slot(""), Slot(""), Slot("c1"), Slot("d1")}}, TemplatePacking::PerFinger, "0000010000000000c1d1"},
    };
    for (const auto& [templates, packing, digits] : cases) {
        EXPECT_EQ(PackTemplates(templates, packing), FromHex(digits));
        EXPECT_EQ(UnpackTemplates(FromHex(digits).value(), packing), templates) << digits;
    }
}

TEST(TemplatePacking, RefusesLengthsThatDoNotFit) {
    EXPECT_FALSE(PackTemplates({{GKTemplateSlot{.length = 401}}}, TemplatePacking::PerTemplate));
    EXPECT_FALSE(PackTemplates({{Slot("a1"), Slot("b1b2")}}, TemplatePacking::PerFinger));

    Bytes tooLong = FromHex("9101000000000000").value();
    tooLong.resize(8 + 401);
    EXPECT_FALSE(UnpackTemplates(tooLong, TemplatePacking::PerTemplate));
    EXPECT_FALSE(UnpackTemplates(FromHex("0200000000000000a1a2b1").value(), TemplatePacking::PerFinger));
    EXPECT_FALSE(UnpackTemplates(Bytes(1609), TemplatePacking::PerTemplate));
}

TEST(AuthType, LosesItsFingerprintAtACardTerminal) {
    const std::map<int, int> mapped = {{2, 2}, {3, 2}, {131, 2}, {4, 4}, {5, 4}, {133, 4}, {6, 6}, {7, 6}, {134, 134}};
    for (int type = 0; type <= 255; ++type) {
        const AuthType left = WithoutFingerprint(static_cast<AuthType>(type)).value_or(AuthType::None);
        EXPECT_EQ(static_cast<int>(left), mapped.contains(type) ? mapped.at(type) : 0) << type;
    }
}

TEST(TimezoneTable, LosesOnlyItsSecondWordsInTheFirstForm) {
    GKTimezoneTable2 table = DefaultTimezoneTable();
    table.version = 3;
    table.timezones[15] = {.code = 16, .name = FixedText<20>("night"), .holidayCode = 2, .lastWord = 9};
    table.timezones[15].rows[7] = {.hours = 0xF0, .secondWord = 5};
    table.holidays[1].dates[29] = 1225;

    const GKTimezoneTable first = ToFirstForm(table);
    EXPECT_EQ(ReadRecord<std::uint32_t>(AsBytes(first), 8 + 15 * 64 + 56), 0xF0u);
    table.timezones[15].rows[7].secondWord = 0;
    EXPECT_EQ(ToSecondForm(first), table);
}

// A terminal may fill a name's 20 bytes without a terminator; a console gets at most 19 letters and the terminator.
TEST(TimezoneTable, CopiesANameAsTerminatedTextBothWays) {
    constexpr std::string_view kFull = "ABCDEFGHIJKLMNOPQRST";
    GKTimezoneTable first = ToFirstForm(DefaultTimezoneTable());
    first.timezones[0].name.AssignUnterminated(kFull);
    first.holidays[0].name.AssignUnterminated(kFull);
    ASSERT_EQ(first.timezones[0].name.View(), kFull);

    GKTimezoneTable2 second = ToSecondForm(first);
    for (const std::string_view name : {second.timezones[0].name.View(), second.holidays[0].name.View()}) {
        EXPECT_EQ(name, kFull.substr(0, 19));
    }
    EXPECT_EQ(AsBytes(second)[8 + 4 + 19], 0);

    second.timezones[1].name.AssignUnterminated(kFull);
    EXPECT_EQ(ToFirstForm(second).timezones[1].name.View(), kFull.substr(0, 19));
    EXPECT_EQ(AsBytes(ToFirstForm(second))[8 + 64 + 4 + 19], 0);
}

}  // namespace
}  // namespace gk
