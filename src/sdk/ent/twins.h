#pragma once

#include "sdk/ent/events.h"
#include "sdk/group_info.h"
#include "sdk/login_event_log.h"
#include "sdk/node_info.h"
#include "sdk/priv_info.h"
#include "sdk/system_event_log.h"
#include "sdk/user_info.h"

// The child objects of a `CPortivaENT`. They have the members and need the rights of their plain twins, and their
// counts need a log-in too, because no server stands between them and the database. A list type that they do not have
// gives an empty page, except that the terminal object refuses it. None of them serves fingerprint images: those
// members do nothing.

namespace gk::sdk {

class CEntRequestEngine;

extern template class GK_EXPORT CBasicUserInfo<CEntRequestEngine>;
extern template class GK_EXPORT CBasicGroupInfo<CEntRequestEngine>;
extern template class GK_EXPORT CBasicNodeInfo<CEntRequestEngine, GKDB_NODEINFOENT, ServerId>;
extern template class GK_EXPORT CBasicPrivInfo<CEntRequestEngine, ServerId>;
extern template class GK_EXPORT CBasicLoginEventLog<CEntRequestEngine, GKDB_LOGINLOGINFOENT>;
extern template class GK_EXPORT CBasicSystemEventLog<CEntRequestEngine, GKDB_SYSLOGINFOENT>;

/// The agent stores a change. It then goes to the user's servers, or into the synchronisation queue for the terminals
/// of a server that does not take it. The counts are those of the last server that did. The dates are not checked.
class GK_EXPORT CUserInfoENT final : public CBasicUserInfo<CEntRequestEngine> {
public:
    using CBasicUserInfo::CBasicUserInfo;

    const TypeInfo& GetTypeInfo() const override;

    /// The server, in decimal, of the terminal that the keyword names.
    std::string get_SearchKeywordENT() const { return m_query.serverid.String(); }
    void put_SearchKeywordENT(TextArgument server) { server.StoreIn(m_query.serverid); }

    /// A missing right gives `GKPVAPI_ERROR_NOREGISTERPRIVILEGE`.
    ResultCode RegisterUserInfo();

    /// Leaves `ErrorCode` alone unless it is refused.
    ResultCode GetUserFPImage(TextArgument userId, std::int32_t finger, ImageFormat format, TextArgument path);

    ResultCode SynchronizeUserInfo(TextArgument userId, NodeId node, ServerId server);
    ResultCode DeleteSyncInfo(TextArgument userId, NodeId node, ServerId server);
};

class GK_EXPORT CGroupInfoENT final : public CBasicGroupInfo<CEntRequestEngine> {
public:
    using CBasicGroupInfo::CBasicGroupInfo;

    const TypeInfo& GetTypeInfo() const override;
};

/// While a server is not ready, the records and lists of its terminals come from the database, which also takes
/// `DeleteNodeInfo`, `RemoveUserFromNode` and `SetMaster`. Everything else then gives `kLinkNotReady`; so does
/// `RegisterNodeInfo`, after it has stored the terminal. The timezone members are those of `CPortivaENT`.
class GK_EXPORT CNodeInfoENT final : public CBasicNodeInfo<CEntRequestEngine, GKDB_NODEINFOENT, ServerId> {
public:
    using CBasicNodeInfo::CBasicNodeInfo;

    const TypeInfo& GetTypeInfo() const override;

    ServerId get_ServerID() const { return m_node.serverid; }
    void put_ServerID(ServerId server) { m_node.serverid = server; }

    /// The server whose terminals are listed, in decimal. When it is empty the servers' lists follow one another.
    std::string get_SearchKeywordENT() const { return m_query.serverid.String(); }
    void put_SearchKeywordENT(TextArgument server) { server.StoreIn(m_query.serverid); }

    /// Needs the right to control doors, and leaves `ErrorCode` alone unless it is refused.
    ResultCode CaptureFPImage(ServerId server, NodeId node, TextArgument path, ImageFormat format);
};

/// Its list holds every privilege, also those without a scope.
class GK_EXPORT CPrivInfoENT final : public CBasicPrivInfo<CEntRequestEngine, ServerId> {
public:
    using CBasicPrivInfo::CBasicPrivInfo;

    const TypeInfo& GetTypeInfo() const override;
};

class GK_EXPORT CLoginEventLogENT final : public CBasicLoginEventLog<CEntRequestEngine, GKDB_LOGINLOGINFOENT> {
public:
    using CBasicLoginEventLog::CBasicLoginEventLog;

    const TypeInfo& GetTypeInfo() const override;

    ServerId get_ServerID() const { return m_entry.serverid; }
};

class GK_EXPORT CSystemEventLogENT final : public CBasicSystemEventLog<CEntRequestEngine, GKDB_SYSLOGINFOENT> {
public:
    using CBasicSystemEventLog::CBasicSystemEventLog;

    const TypeInfo& GetTypeInfo() const override;

    /// The server that the current entry concerns.
    ServerId get_Source2() const { return m_entry.source2; }
    void put_Source2(ServerId server) { m_entry.source2 = server; }
};

}  // namespace gk::sdk
