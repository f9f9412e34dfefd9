#include "server/observer.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

namespace gk::server {

std::string NoticeText(Notice notice, std::string_view detail) {
    switch (notice) {
        case Notice::AlreadyRunning: return "Server is already running now..";
        case Notice::HomeMissing:
            return fmt::format("Server Error: The home {} does not exist. GKSetup creates it.", detail);
        case Notice::HomeUnusable: return fmt::format("Server Error: Failed to use the home!\n{}", detail);
        case Notice::SettingsUnreadable: return fmt::format("Server Error: Failed to read the settings!\n{}", detail);
        case Notice::EngineFailed: return "Failed to initailize HxBioBSP !";
        case Notice::DatabaseFailed: return fmt::format("Server Error: Failed to connect to database!\n{}", detail);
        case Notice::DatabaseLost:
            return fmt::format("Server Error: Lost the database, so the server ends!\n{}", detail);
        case Notice::UserNotLoaded:
            return fmt::format("Server Error: Failed to load user information from database!\nUserID: {}", detail);
        case Notice::PortUnavailable: {
            const std::size_t end = std::min(detail.find('\n'), detail.size());
            return fmt::format("Server Error: Failed to open port {}!{}", detail.substr(0, end), detail.substr(end));
        }
    }
    return {};
}

void WriteErrorLine(std::string_view text) {
    std::fputs(fmt::format("{}\n", text).c_str(), stderr);
}

}  // namespace gk::server
