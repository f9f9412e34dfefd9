#include "server/core/server_settings.h"

#include <fmt/format.h>

namespace gk::server {
namespace {

constexpr std::size_t kFileDatabaseUserLimit = 10'000;
constexpr std::size_t kSqlServerUserLimit = 30'000;

}  // namespace

void ServerSettings::Read(const CSettings& file) {
    const auto take = [&file](const NumberSetting& setting, std::int32_t& value) {
        value = file.Find(setting).value_or(value);
    };
    take(GK_PORT_PV, consolePort);
    take(GK_PORT_NODE, terminalPort);
    take(GK_CONSOLE_SILENCE, consoleDeadlines.silence);
    take(GK_CONSOLE_LOGIN_WAIT, consoleDeadlines.logIn);
    take(GK_SEARCH_TIMEOUT, tuning.searchTimeoutSeconds);
    take(GK_SEARCH_INTERVAL, tuning.searchInterval);
    take(GK_MAXAUTH_CNT, tuning.maxAuthentications);
    take(GK_APB_OPTION, tuning.apbOption);
    if (file.Find(GK_OEM_VALUE)) edition = CEdition(file);
    databaseKind = DatabaseKindOf(file);

    linkKey = msg::CDesKey::FromHex(file.Get(GK_LINK_KEY));
    if (!linkKey) throw CSettingsError(fmt::format("{} must be 16 hexadecimal digits", GK_LINK_KEY.name));
}

std::size_t ServerSettings::UserLimit() const {
    return databaseKind == DatabaseKind::File ? kFileDatabaseUserLimit : kSqlServerUserLimit;
}

}  // namespace gk::server
