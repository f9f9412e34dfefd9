#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"

namespace gk::inline protocol {

/// The layout of the database that this release works with.
inline constexpr std::int32_t kSchemaVersion = 14;

/// Where the server keeps a second copy of the access log.
enum class LogTextMode : std::int32_t { None = 0, OneFile = 1, DailyFiles = 2, LogDatabase = 3 };

/// The settings of the whole system. The database does not hold `siteid` and the last four, which the server takes from
/// its own settings; a multi-server database holds the first two of those four.
struct GKDB_SERVEROPTION {
    std::int32_t siteid = 0;
    std::int32_t padding1 = 0;
    std::int32_t useridlen = 0;
    std::int32_t fingercnt = 0;    ///< Fingers enrolled for each user.
    std::int32_t userf = 0;        ///< The type of card in use.
    std::int32_t logage = 0;       ///< Days after which events are deleted; 0 keeps them.
    std::int32_t sl_verify = 0;    ///< Security level of one-to-one matching.
    std::int32_t sl_identify = 0;  ///< Security level of one-to-many matching.
    std::int32_t enctype = 0;      ///< 1 enciphers the links.
    std::int32_t use_autobackup = 0;
    std::int32_t backup_cycle = 0;  ///< Days between backups.
    std::int32_t backup_time = 0;   ///< The hour of the backup.
    FixedText<256> backup_path;     ///< The database keeps 254 bytes of it.
    LogTextMode use_autologtext = LogTextMode::None;
    FixedText<256> logtext_path;        ///< The database keeps 254 bytes of it.
    std::uint32_t slogfilter = 0;       ///< The kinds of system event that are stored.
    std::uint32_t alogfilter = 0;       ///< The same for access events.
    std::int32_t identify_timeout = 0;  ///< Seconds; 0 for none.
    std::int32_t check_fp = 0;          ///< Per cent of the users searched for a duplicate finger.
    std::int32_t max_auth_count = 0;    ///< Authentications that may run at once.
    std::int32_t apb_option = 0;

    bool operator==(const GKDB_SERVEROPTION&) const = default;
};
static_assert(sizeof(GKDB_SERVEROPTION) == 588 && offsetof(GKDB_SERVEROPTION, backup_path) == 48 &&
              offsetof(GKDB_SERVEROPTION, logtext_path) == 308 && offsetof(GKDB_SERVEROPTION, slogfilter) == 564);

/// The settings of a multi-server installation.
struct GKDB_SYSTEMOPTIONENT {
    std::int32_t siteid = 0;  ///< Not stored.
    std::int32_t padding1 = 0;
    std::int32_t useridlen = 0;
    std::int32_t fingercnt = 0;
    std::int32_t userf = 0;
    std::int32_t logage = 0;
    std::int32_t sl_verify = 0;
    std::int32_t sl_identify = 0;
    std::int32_t enctype = 0;
    std::array<std::uint8_t, 528> padding2{};
    std::uint32_t slogfilter = 0;
    std::uint32_t alogfilter = 0;
    std::int32_t identify_timeout = 0;
    std::int32_t check_fp = 0;
    FixedText<51> agentip;
    std::uint8_t padding3 = 0;
    std::int32_t agent_rm_port = 0;      ///< The agent's port for consoles.
    std::int32_t agent_server_port = 0;  ///< The agent's port for servers.
};
static_assert(sizeof(GKDB_SYSTEMOPTIONENT) == 640 && offsetof(GKDB_SYSTEMOPTIONENT, slogfilter) == 564 &&
              offsetof(GKDB_SYSTEMOPTIONENT, agentip) == 580 && offsetof(GKDB_SYSTEMOPTIONENT, agent_rm_port) == 632);

}  // namespace gk::inline protocol
