#include "platform/settings.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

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
constexpr TextSetting kCode{.name = "CODE", .fallback = "", .acceptsNumber = true};
constexpr TextSetting kKey{.name = "KEY", .fallback = "00ff", .hexDigits = 4};
constexpr TextSetting kOptionalKey{.name = "OPTIONAL_KEY", .fallback = "", .hexDigits = 4};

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

/// A group that is not the user's own, whose other members a group's rights would let in; none when he has no other.
std::optional<gid_t> SharedGroup() {
    if (geteuid() == 0) return 65534;  // "nogroup", which is nobody's own.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    const auto other = std::ranges::find_if(groups, [](gid_t group) { return group != getegid(); });
    return other == groups.end() ? std::nullopt : std::optional(*other);
}

/// Whether the user's group is his alone, as many systems make one for each user.
bool HasOwnGroup() {
    const passwd* user = getpwuid(geteuid());
    const group* own = getgrgid(getegid());
    return user && own && std::string_view(user->pw_name) == own->gr_name &&
           (!own->gr_mem[0] || (std::string_view(own->gr_mem[0]) == user->pw_name && !own->gr_mem[1]));
}

TEST(Settings, AHomeOrFileThatOthersMayWriteIsRefused) {
    const testkit::CTempHome home;
    CSettings().Set(kName, "planted?").MergeInto(home);
    const std::optional<gid_t> shared = SharedGroup();
    const struct {
        perms added;
        std::optional<gid_t> group;
        bool refused;
    } cases[] = {
        {perms::others_write, std::nullopt, true},
        {perms::group_write, shared, true},
        {perms::group_write, HasOwnGroup() ? std::optional(getegid()) : std::nullopt, false},
    };
    for (const Path& path : {home.Root(), CSettings::File(home)}) {
        for (const auto& [added, group, refused] : cases) {
            if (added == perms::group_write && !group) continue;  // No such group to try here.
            SCOPED_TRACE(fmt::format("{} {:o} group {}", path.string(), static_cast<int>(added), group.value_or(-1)));
            if (group) {
                ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), *group), 0);
            }
            permissions(path, added, std::filesystem::perm_options::add);
            if (refused) {
                EXPECT_THROW(CSettings::Load(home), CSettingsError);
                EXPECT_THROW(CSettings().Set(kCount, 1).MergeInto(home), CSettingsError);
                if (path == home.Root()) {
                    EXPECT_THROW(home.Folder(CHome::kRuntimeFolder), std::system_error);
                }
            } else {
                EXPECT_EQ(CSettings::Load(home).Get(kName), "planted?");
            }
            permissions(path, added, std::filesystem::perm_options::remove);
            ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), getegid()), 0);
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
    static constexpr const TextSetting* kTexts[] = {&kName, &kCode, &kKey, &kOptionalKey};
    const SettingCatalogue catalogue{kNumbers, kTexts};
    const testkit::CTempHome home;
    const std::pair<std::string_view, std::string_view> refused[] = {
        {"NAME = 'x'\nPORT = '81'", "settings.toml:2: PORT must be a number from"},
        {"COUNT = 'many'", "settings.toml:1: COUNT must be a number from"},
        {"\nLEVEL = 3", "settings.toml:2: LEVEL is 3, but must be from 0 to 2"},
        {"LEVEL = -1", "settings.toml:1: LEVEL is -1, but must be from 0 to 2"},
        {"LEVEL = 1\n# again\nLEVEL = 2", "settings.toml:3: LEVEL is set twice, first on line 1"},
        {"\nNAME = 5", "settings.toml:2: NAME must be a text in quotes, not a number"},
        {"KEY = '00f'", "settings.toml:1: KEY must be 4 hexadecimal digits"},
        {"KEY = '00fg'", "settings.toml:1: KEY must be 4 hexadecimal digits"},
        {"KEY = ''", "settings.toml:1: KEY must be 4 hexadecimal digits"},
        {"OPTIONAL_KEY = 1234", "settings.toml:1: OPTIONAL_KEY must be a text in quotes, not a number"},
    };
    for (const auto& [content, report] : refused) {
        ReplaceFile(CSettings::File(home), std::string(content) + "\n");
        std::vector<std::string> warnings;
        EXPECT_THAT([&] { CSettings::Load(home, catalogue, warnings); },
                    ThrowsMessage<CSettingsError>(HasSubstr(report)))
            << content;
    }

    ReplaceFile(CSettings::File(home),
                "LEVEL = ' 2 '\nCODE = 5\nCOUNT = 4294967295\nLEVLE = 1\nKEY = '0aF9'\nOPTIONAL_KEY = ''\n");
    std::vector<std::string> warnings;
    const CSettings settings = CSettings::Load(home, catalogue, warnings);
    EXPECT_EQ(settings.Get(kLevel), 2);
    EXPECT_EQ(settings.Get(kCode), "5");
    EXPECT_EQ(settings.Get(kKey), "0aF9");
    EXPECT_EQ(settings.Get(kOptionalKey), "");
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
