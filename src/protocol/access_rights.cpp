#include "protocol/access_rights.h"

#include "protocol/privilege_records.h"

namespace gk::inline protocol {

bool HasRight(const GKDB_PRIVINFO& privilege, Area area, Right right) {
    const auto bits = static_cast<std::uint32_t>(right);
    switch (area) {
        case Area::System: return (privilege.system_function & bits) != 0;
        case Area::User: return (privilege.user_function & bits) != 0;
        case Area::Group: return (privilege.group_function & bits) != 0;
        case Area::Terminal: return (privilege.node_function & bits) != 0;
        case Area::Log: return (privilege.log_function & bits) != 0;
    }
    return true;
}

bool CRequirement::IsMetBy(const GKDB_PRIVINFO& privilege) const {
    if (m_standing == Standing::Manager) return privilege.privid == kAdminPrivilege;
    return m_right == kNoRight || HasRight(privilege, m_area, m_right);
}

}  // namespace gk::inline protocol
