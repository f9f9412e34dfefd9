#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/file.h"
#include "protocol/setting_names.h"

namespace gk {
namespace {

// Every key that a program reads or writes is in the catalogue once, and explained to the administrator.
TEST(SettingCatalogue, NamesEachSettingOnceAndTheDocumentExplainsIt) {
    const std::string document = ReadFile(Path(GK_SOURCE_FOLDER) / "docs/settings.md").value();
    std::set<std::string_view> names;
    const auto check = [&](std::string_view name) {
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_NE(document.find(fmt::format("`{}`", name)), std::string::npos) << name;
    };
    for (const NumberSetting* setting : kSettingCatalogue.numbers) {
        check(setting->name);
        EXPECT_TRUE(setting->fallback >= setting->lowest && setting->fallback <= setting->highest) << setting->name;
    }
    for (const TextSetting* setting : kSettingCatalogue.texts)
        check(setting->name);
}

}  // namespace
}  // namespace gk
