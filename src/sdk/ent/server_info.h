#pragma once

#include <variant>

#include "protocol/server_records.h"
#include "sdk/collection.h"
#include "sdk/ent/events.h"
#include "sdk/row.h"

namespace gk::sdk {

class CEntRequestEngine;

class GK_EXPORT CServerList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    ServerId get_ServerID() const { return Number(Column::ServerID); }
    std::string get_ServerName() const { return Text(Column::Name); }
    std::string get_Description() const { return Text(Column::Description); }
    std::string get_IPAddress() const { return Text(Column::IPAddress); }
    std::int32_t get_Port() const { return Number(Column::Port); }
    LinkStatus get_Status() const { return As<LinkStatus>(Column::LinkStatus); }
    std::int32_t get_Version() const { return Number(Column::Version); }
    OleDate get_RegistDate() const { return Date(Column::RegisterDate); }
};

/// The list of servers can be neither searched nor sorted.
struct NoQuery {
    std::monostate listtype;
    std::monostate searchtype;
    std::monostate sortkey;
};

/// The servers that are registered in the shared database, and the top object's links to them. Any operator may use it.
class GK_EXPORT CServerInfo final : public CCollection<NoQuery, CServerList> {
public:
    explicit CServerInfo(std::weak_ptr<CEntRequestEngine> engine) : m_engine(std::move(engine)) {}

    const TypeInfo& GetTypeInfo() const override;

    /// Needs no log-in.
    std::int32_t get_ServerCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0. From then on the top object knows these
    /// servers, under the addresses that they have now.
    ResultCode GetServerList(std::int32_t index, std::int32_t count);

    ServerId get_ServerID() const { return m_server.serverid; }
    void put_ServerID(ServerId server) { m_server.serverid = server; }
    std::string get_ServerName() const { return m_server.servername.String(); }
    void put_ServerName(TextArgument name) { name.StoreIn(m_server.servername); }
    std::string get_Description() const { return m_server.description.String(); }
    void put_Description(TextArgument description) { description.StoreIn(m_server.description); }

    // These come only from `GetServerInfo`, and are stored again as they are.
    std::string get_IPAddress() const { return m_server.serverip.String(); }
    std::int32_t get_Port() const { return m_server.serverport; }
    LinkStatus get_Status() const { return static_cast<LinkStatus>(m_server.status); }
    OleDate get_RegistDate() const { return m_server.regdate; }
    std::int32_t get_Version() const { return m_server.serverversion; }

    /// A failure leaves the current record as it was.
    ResultCode GetServerInfo(ServerId server);
    ResultCode RegisterServerInfo();
    ResultCode UpdateServerInfo(ServerId oldServer);

    /// Without `force`, a server whose terminals have users stays. With it, its terminals and its link go too.
    ResultCode DeleteServerInfo(ServerId server, bool force = false);

    /// As on the top object. Neither needs a log-in.
    ResultCode Disconnect(ServerId server);
    ResultCode DisconnectAll() { return Disconnect(kAllServers); }

private:
    std::weak_ptr<CEntRequestEngine> m_engine;
    GKDB_SERVERINFO m_server;
};

}  // namespace gk::sdk
