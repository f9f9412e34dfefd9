#include "console/shared/logo_preview.h"

#include <gmock/gmock.h>

#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;

class LogoPreview : public CScreenTest {};

TEST_F(LogoPreview, ReadsTheTerminalsLogoAndLeavesNoFileEitherWay) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    door.Edit([](TerminalState& state) { state.logo.fill(0x0F); });
    Open("Terminal Management");
    const Path folder = m_site.Home().Folder("temp");

    const NodeLogo logo = ReadNodeLogo(m_console->Context(), 3);
    ASSERT_EQ(logo.code, kOk);
    EXPECT_EQ(logo.image.size(), QSize(80, 32));
    EXPECT_NE(logo.image.pixel(0, 0), logo.image.pixel(7, 0));
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    door.Disconnect();
    const NodeLogo missing = ReadNodeLogo(m_console->Context(), 3);
    EXPECT_NE(missing.code, kOk);
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace gk::console
