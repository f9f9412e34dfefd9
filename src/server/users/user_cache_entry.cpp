#include "server/users/user_cache_entry.h"

#include "protocol/privilege_records.h"

namespace gk::server {

std::optional<TerminalLink> CTerminalLinks::Find(NodeId node) const {
    if (!IsValidNodeId(node) || !m_linked[node]) return std::nullopt;
    return TerminalLink{.master = m_master[node],
                        .reserved = m_reserved[node],
                        .saved = m_saved[node],
                        .timezoneCode = m_timezoneCodes[node]};
}

void CTerminalLinks::Set(NodeId node, const std::optional<TerminalLink>& link) {
    const TerminalLink flags = link.value_or(TerminalLink{});
    m_linked[node] = link.has_value();
    m_master[node] = flags.master;
    m_reserved[node] = flags.reserved;
    m_saved[node] = flags.saved;
    m_timezoneCodes[node] = flags.timezoneCode;
}

std::vector<NodeId> CTerminalLinks::Nodes() const {
    std::vector<NodeId> nodes;
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        if (m_linked[node]) nodes.push_back(node);
    }
    return nodes;
}

std::uint16_t UserCacheEntry::TimezoneCodeAt(NodeId node, CEdition edition) const {
    const std::uint8_t atTerminal = links.Find(node).value_or(TerminalLink{}).timezoneCode;
    if (edition.HasTimezonePerTerminal() && atTerminal != 0) return atTerminal;
    return static_cast<std::uint16_t>(record.tzcode);
}

GKUserProperty UserCacheEntry::PropertyAt(NodeId node, CEdition edition) const {
    GKUserProperty property{.userId = record.userid,
                            .level = TerminalUserLevel::Ordinary,
                            .authType = static_cast<AuthType>(record.authtype),
                            .groupId = record.groupid,
                            .timezoneCode = static_cast<std::uint8_t>(TimezoneCodeAt(node, edition)),
                            .cardNumber = static_cast<std::uint32_t>(record.rfid)};
    property.password.AssignUnterminated(record.password);
    if (edition.HasSpecialUsers() && record.privilege == kGuestPrivilege) {
        property.level = TerminalUserLevel::Special;
    } else if (links.Find(node).value_or(TerminalLink{}).master) {
        property.level = TerminalUserLevel::Master;
    }
    return property;
}

}  // namespace gk::server
