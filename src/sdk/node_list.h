#pragma once

#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "sdk/row.h"

namespace gk::sdk {

/// A row of a terminal list. `NodeListType` tells which columns each list has.
class GK_EXPORT CNodeList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    NodeId get_NodeID() const { return Number(Column::NodeID); }
    std::string get_NodeName() const { return Text(Column::NodeName); }
    std::string get_Description() const { return Text(Column::Description); }
    std::int32_t get_ApbValue() const { return Number(Column::ApbValue); }
    std::int32_t get_ApbValue2() const { return Number(Column::ApbValue2); }

    /// 0 where there is only one server.
    std::int32_t get_ServerID() const { return Number(Column::ServerID); }

    // What the server knows from the terminal's connection.
    std::string get_IPAddress() const { return Text(Column::IPAddress); }
    NodeStatus get_NodeStatus() const { return As<NodeStatus>(Column::NodeStatus); }
    std::uint32_t get_NodeStatusExt() const { return As<std::uint32_t>(Column::NodeStatusExt); }
    std::int32_t get_FirmwareVersion() const { return Number(Column::FirmwareVersion); }
    std::int32_t get_FwMinorVersion() const { return Number(Column::FwMinorVersion); }
    std::uint32_t get_HardwareID() const { return As<std::uint32_t>(Column::HardwareID); }

    /// The alarm among the flags, as `GKTerminalEvent::kAlarmRaised` or `kAlarmCleared`; 0 in a list without flags.
    std::int32_t get_NodeStatusExtCard() const;

    // Of a link to a user, or of an entry of the synchronisation queue.
    std::string get_UserID() const { return Text(Column::UserID); }
    bool get_Master() const { return As<bool>(Column::Master); }
    bool get_Reserve() const { return As<bool>(Column::Reserve); }
    std::int32_t get_UserTimezoneCode() const { return Number(Column::LinkTimezoneCode); }
    OleDate get_EventTime() const { return Date(Column::EventTime); }
};

/// A user as the terminal itself lists him.
class GK_EXPORT CNodeUserList : public CRow {
public:
    using CRow::CRow;

    std::string get_UserID() const { return Text(Column::UserID); }
    std::int32_t get_GroupID() const { return Number(Column::GroupID); }
    bool get_Master() const { return As<bool>(Column::Master); }
    AuthType get_AuthType() const { return As<AuthType>(Column::AuthType); }
};

}  // namespace gk::sdk
