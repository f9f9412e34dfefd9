#pragma once

#include "protocol/privilege_records.h"
#include "protocol/terminal_model.h"
#include "sdk/collection.h"
#include "sdk/row.h"

namespace gk::sdk {

class GK_EXPORT CPrivList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    std::int32_t get_PrivID() const { return Number(Column::ID); }
    std::string get_PrivName() const { return Text(Column::Name); }
};

/// The operator privileges, and the users and terminals in their scopes. `Server` is nothing for one server; with
/// several it is the type of the server id.
template <class Engine, class... Server>
class CBasicPrivInfo : public CCollection<GKDB_PRIVQUERY, CPrivList> {
public:
    explicit CBasicPrivInfo(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    /// What this interface calls its `ErrorCode`.
    ResultCode get_ErrCode() const { return get_ErrorCode(); }

    std::int32_t get_PrivCount();

    /// Fetches up to `count` of the privileges above 3, from position `index`, which counts from 0.
    ResultCode GetPrivList(std::int32_t index, std::int32_t count);

    // The current record. The masks are made of the bits of `Right`.
    std::int32_t get_PrivID() const { return m_privilege.privid; }
    void put_PrivID(std::int32_t privilege) { m_privilege.privid = privilege; }
    std::string get_PrivName() const { return m_privilege.privname.String(); }
    void put_PrivName(TextArgument name) { name.StoreIn(m_privilege.privname); }
    std::uint32_t get_System_Function() const { return m_privilege.system_function; }
    void put_System_Function(std::uint32_t mask) { m_privilege.system_function = mask; }
    std::uint32_t get_User_Function() const { return m_privilege.user_function; }
    void put_User_Function(std::uint32_t mask) { m_privilege.user_function = mask; }
    std::uint32_t get_Group_Function() const { return m_privilege.group_function; }
    void put_Group_Function(std::uint32_t mask) { m_privilege.group_function = mask; }
    std::uint32_t get_Node_Function() const { return m_privilege.node_function; }
    void put_Node_Function(std::uint32_t mask) { m_privilege.node_function = mask; }
    std::uint32_t get_Log_Function() const { return m_privilege.log_function; }
    void put_Log_Function(std::uint32_t mask) { m_privilege.log_function = mask; }

    /// A failure of either leaves the record, or `privilege`, as it was.
    ResultCode GetPrivInfo(std::int32_t privilege);
    ResultCode GetValidPrivID(std::int32_t& privilege);

    /// Only for operators of privilege 1. Without `force`, a privilege whose scope is not empty stays.
    ResultCode RegisterPrivInfo();
    ResultCode UpdatePrivInfo();
    ResultCode DeletePrivInfo(std::int32_t privilege, bool force = false);

    ResultCode AddUserToPrivUser(std::int32_t privilege, TextArgument userId);
    ResultCode RemoveUserFromPrivUser(std::int32_t privilege, TextArgument userId);
    ResultCode AddNodeToPrivNode(std::int32_t privilege, Server... server, NodeId node);
    ResultCode RemoveNodeFromPrivNode(std::int32_t privilege, Server... server, NodeId node);

private:
    std::weak_ptr<Engine> m_engine;
    GKDB_PRIVINFO m_privilege;
};

extern template class GK_EXPORT CBasicPrivInfo<CSdkRequestEngine>;

class GK_EXPORT CPrivInfo final : public CBasicPrivInfo<CSdkRequestEngine> {
public:
    using CBasicPrivInfo::CBasicPrivInfo;

    const TypeInfo& GetTypeInfo() const override;
};

}  // namespace gk::sdk
