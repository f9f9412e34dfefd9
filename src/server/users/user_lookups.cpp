#include "server/users/user_lookups.h"

#include <string>

#include "server/core/server_settings.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache_entry.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

/// Tells a terminal that the user belongs to the other of the two look-ups.
constexpr ResultCode kOtherKindOfUser = 1;

ResultCode NameOnly(GKUserProperty& property) {
    property = {.userId = property.userId, .level = property.level};
    return kOtherKindOfUser;
}

}  // namespace

ResultCode CUserLookups::OnCheckUserExist(NodeId /*node*/, const GKUserID& userId, std::uint32_t& exists) const {
    std::int32_t found = 0;
    const ResultCode result =
        db::GKDB_CheckUserExist(m_database.Handle(), userId.String().c_str(), db::kAnyNode, &found, nullptr);
    exists = found;
    return result;
}

ResultCode CUserLookups::OnGetUserInfo(NodeId node, const GKUserID& userId, GKUserProperty& property) const {
    if (const ResultCode result = ReadProperty(node, userId, property); result != kOk) return result;
    if (property.level == TerminalUserLevel::Special) return NameOnly(property);
    if (m_services.terminals.Get(node).model.TakesFingerprints()) return kOk;

    const auto remaining = WithoutFingerprint(property.authType);
    if (!remaining) return GKCOMSVR_ERR_INVALID_PARAM;
    property.authType = *remaining;
    return kOk;
}

ResultCode CUserLookups::OnGetUserInfo2(NodeId node, const GKUserID& userId, GKUserProperty& property) const {
    if (const ResultCode result = ReadProperty(node, userId, property); result != kOk) return result;
    return property.level == TerminalUserLevel::Special ? kOk : NameOnly(property);
}

ResultCode CUserLookups::OnGetCustomMessage(NodeId /*node*/, const GKUserID& userId, GKCustomMessages& lines,
                                            std::uint32_t& /*unused*/) const {
    const OleDate today = m_services.clock.LocalNow().StartOfDay();
    const ResultCode result =
        db::GKDB_GetCustomMessage(m_database.Handle(), userId.String().c_str(), today, &lines, nullptr);
    if (result != GKDBSVR_ERR_NODATA_QUERIED) return result;
    return db::GKDB_GetCustomMessage(m_database.Handle(), db::kAnyUser, today, &lines, nullptr);
}

ResultCode CUserLookups::ReadProperty(NodeId node, const GKUserID& userId, GKUserProperty& property) const {
    const std::string id = userId.String();
    UserCacheEntry user;
    ResultCode result = db::GKDB_GetUserInfo(m_database.Handle(), id.c_str(), &user.record, nullptr);
    if (result != kOk) return result;
    if (!user.IsValidAt(m_services.clock.LocalNow())) return GKSERVER_ERROR_USEREXPIRED;

    std::int32_t master = 0;
    std::int32_t reserved = 0;
    std::int32_t timezone = 0;
    result =
        db::GKDB_GetNodeUser(m_database.Handle(), node, id.c_str(), &master, &reserved, nullptr, &timezone, nullptr);
    if (result != kOk) return result;
    if (reserved != 0) return GKSERVER_ERROR_USEREXPIRED;

    user.links.Set(node, TerminalLink{.master = master != 0, .timezoneCode = static_cast<std::uint8_t>(timezone)});
    property = user.PropertyAt(node, m_services.settings.edition);
    return kOk;
}

}  // namespace gk::server
