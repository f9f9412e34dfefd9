#include "testkit/gui/client/logging_in.h"

#include <gtest/gtest.h>

#include "protocol/setting_names.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "ui/text.h"

namespace gk::testkit {

CSettings ClientSettings(std::uint16_t port) {
    const auto patience = std::chrono::duration_cast<std::chrono::seconds>(kPatience);
    return CSettings().Set(GK_SERVERPORT, std::to_string(port)).Set(GK_TIMEOUT, static_cast<int>(2 * patience.count()));
}

bool AwaitConnection(ui::CLoginDlg& dialog) {
    EXPECT_TRUE(RunUntil([&] { return !dialog.isVisible() || Button(dialog, "Cancel").isEnabled(); }));
    return dialog.isVisible() && Button(dialog, "OK").isEnabled();
}

void LogIn(ui::CLoginDlg& dialog, std::string_view userId, std::string_view password) {
    ASSERT_TRUE(AwaitConnection(dialog));
    Fill(dialog, "User ID", ui::ToQString(userId));
    Fill(dialog, "Password", ui::ToQString(password));
    Click(dialog, "OK");
}

}  // namespace gk::testkit
