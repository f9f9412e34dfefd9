#include "platform/settings.h"

#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "testkit/base/temp_home.h"

namespace gk {
namespace {

using std::filesystem::perms;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

constexpr NumberSetting kCount{"COUNT", 7};
constexpr NumberSetting kPort{.name = "PORT", .fallback = 80, .acceptsText = false};
constexpr TextSetting kName{"NAME", "nobody"};
constexpr NumberSetting kLevel{.name = "LEVEL", .lowest = 0, .highest = 2};

TEST(Settings, TheFirstSaveCreatesAPrivateHomeAndFile) {
    const testkit::CTempHome parent;
    const CHome home(parent.File("data/halvex"));
    EXPECT_EQ(CSettings::Load(home).Get(kName), "nobody");

    CSettings().Set(kName, "a \"b\"\n\u20ac").Set(kCount, -1).MergeInto(home);

    EXPECT_EQ(CSettings::Load(home).Get(kName), "a \"b\"\n\u20ac");
    EXPECT_EQ(CSettings::Load(home).Get(kCount), -1);
    EXPECT_EQ(status(home.Root()).permissions(), perms::owner_all);
    EXPECT_EQ(status(CSettings::File(home)).permissions(), perms::owner_read | perms::owner_write);
}

TEST(Settings, AHomeOrFileThatOthersMayWriteIsRefused) {
    const testkit::CTempHome home;
    CSettings().Set(kName, "planted?").MergeInto(home);
    for (const Path& path : {home.Root(), CSettings::File(home)}) {
        for (const perms othersWrite : {perms::group_write, perms::others_write}) {
            permissions(path, othersWrite, std::filesystem::perm_options::add);
            EXPECT_THROW(CSettings::Load(home), CSettingsError) << path << " " << static_cast<int>(othersWrite);
            EXPECT_THROW(CSettings().Set(kCount, 1).MergeInto(home), CSettingsError);
            if (path == home.Root()) {
                EXPECT_THROW(home.Folder(CHome::kRuntimeFolder), std::system_error);
            }
            permissions(path, othersWrite, std::filesystem::perm_options::remove);
        }
    }
    permissions(home.Root(), perms::group_read | perms::others_read, std::filesystem::perm_options::add);
    EXPECT_EQ(CSettings::Load(home).Get(kName), "planted?");
}

TEST(Settings, NumbersMayBeTextsExceptWhereRefused) {
    const testkit::CTempHome home;
    ReplaceFile(CSettings::File(home), "COUNT = ' 25 doors'\nPORT = '81'\nNAME = 4294967295\n");
    const CSettings settings = CSettings::Load(home);
    EXPECT_EQ(settings.Get(kCount), 25);
    EXPECT_EQ(settings.Get(kPort), 80);
    EXPECT_EQ(settings.Get(kName), "4294967295");
}

TEST(Settings, ABadFileIsReportedByLineAndNeverOverwritten) {
    const testkit::CTempHome home;
    for (const char* badLine : {"NAME = secret", "NAME = 'secret", "COUNT = 1.5", "COUNT = 4294967296", "[table]"}) {
        const std::string content = fmt::format("PORT = 1\n{}\n", badLine);
        ReplaceFile(CSettings::File(home), content);
        const auto reportsIt =
            ThrowsMessage<CSettingsError>(AllOf(HasSubstr("settings.toml:2:"), Not(HasSubstr("secret"))));

        EXPECT_THAT([&] { CSettings::Load(home); }, reportsIt) << badLine;
        EXPECT_THAT([&] { CSettings().Set(kCount, 1).MergeInto(home); }, reportsIt) << badLine;
        EXPECT_EQ(ReadFile(CSettings::File(home)), content);
    }
}

TEST(Settings, ACheckedLoadRefusesWrongTypesAndRangesAndNamesUnknownKeys) {
    static constexpr const NumberSetting* kNumbers[] = {&kCount, &kPort, &kLevel};
    static constexpr const TextSetting* kTexts[] = {&kName};
    const SettingCatalogue catalogue{kNumbers, kTexts};
    const testkit::CTempHome home;
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"NAME = 'x'\nPORT = '81'", "settings.toml:2: PORT must be a number from"},
        {"COUNT = 'many'", "settings.toml:1: COUNT must be a number from"},
        {"\nLEVEL = 3", "settings.toml:2: LEVEL is 3, but must be from 0 to 2"},
        {"LEVEL = -1", "settings.toml:1: LEVEL is -1, but must be from 0 to 2"},
        {"LEVEL = 1\n# again\nLEVEL = 2", "settings.toml:3: LEVEL is set twice, first on line 1"},
    };
    for (const auto& [content, report] : refused) {
        ReplaceFile(CSettings::File(home), std::string(content) + "\n");
        std::vector<std::string> warnings;
        EXPECT_THAT([&] { CSettings::Load(home, catalogue, warnings); },
                    ThrowsMessage<CSettingsError>(HasSubstr(report)))
            << content;
    }

    ReplaceFile(CSettings::File(home), "LEVEL = ' 2 '\nNAME = 5\nCOUNT = 4294967295\nLEVLE = 1\n");
    std::vector<std::string> warnings;
    const CSettings settings = CSettings::Load(home, catalogue, warnings);
    EXPECT_EQ(settings.Get(kLevel), 2);
    EXPECT_EQ(settings.Get(kName), "5");
    EXPECT_THAT(warnings, testing::ElementsAre(HasSubstr("settings.toml:4: LEVLE is no setting")));
}

TEST(Settings, AFailedSaveIsReportedAndHarmsNothing) {
    const testkit::CTempHome home;
    CSettings().Set(kName, "kept").MergeInto(home);
    EXPECT_THROW(CSettings().Set(kName, "not \xFF UTF-8").MergeInto(home), CSettingsError);
    EXPECT_EQ(CSettings::Load(home).Get(kName), "kept");
    EXPECT_THROW(CSettings().Set(kCount, 1).MergeInto(CHome(CSettings::File(home))), CSettingsError);
}

TEST(Settings, SavesAtTheSameTimeLoseNothing) {
    constexpr int kWriters = 12;
    const testkit::CTempHome home;
    {
        std::vector<std::jthread> writers;
        writers.reserve(kWriters);
        for (int i = 0; i < kWriters; ++i) {
            writers.emplace_back([&home, i] { CSettings().Set({fmt::format("KEY{}", i), 0}, i).MergeInto(home); });
        }
    }
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_EQ(CSettings::Load(home).Get({fmt::format("KEY{}", i), -1}), i);
    }
}

}  // namespace
}  // namespace gk
