#pragma once

#include <cstdint>

#include "platform/settings.h"
#include "ui/client/login_dlg.h"

namespace gk::testkit {

/// The settings of a client whose server is on this machine, with a time-out that a loaded machine can meet.
CSettings ClientSettings(std::uint16_t port);

/// Waits until the dialog has tried to connect. False when it could not, or has closed.
bool AwaitConnection(ui::CLoginDlg& dialog);

/// Waits for the connection, fills in both fields and presses OK.
void LogIn(ui::CLoginDlg& dialog, std::string_view userId, std::string_view password);

}  // namespace gk::testkit
