#include "protocol/group_records.h"
#include "protocol/message_records.h"
#include "protocol/privilege_records.h"
#include "protocol/server_records.h"
#include "protocol/zone_records.h"
#include "sdk/automation/interfaces.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

Field MessageLine(Column column, std::size_t line) {
    Field field = FieldOf(column, &GKCustomMessage::text);
    field.offset += offsetof(GKDB_MESSAGELISTROW, lines) + line * sizeof(GKCustomMessage);
    return field;
}

}  // namespace

const RowLayout* GroupLayout(std::int32_t type) {
    using Row = GKDB_GROUPLISTROW;
    static const RowLayout layout(
        IGroupList(), sizeof(Row),
        {{FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::ID, &Row::group, &GKDB_GROUPINFO::groupid),
          FieldOf(Column::Name, &Row::group, &GKDB_GROUPINFO::groupname),
          FieldOf(Column::Description, &Row::group, &GKDB_GROUPINFO::description)}});
    return type == 0 ? &layout : nullptr;
}

const RowLayout* ZoneLayout(std::int32_t type) {
    using Row = GKDB_ZONELISTROW;
    static const RowLayout layout(
        IApbZoneList(), sizeof(Row),
        {{FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::ID, &Row::zone, &GKDB_ZONEINFO::zoneid),
          FieldOf(Column::Name, &Row::zone, &GKDB_ZONEINFO::zonename)}});
    return type == 0 ? &layout : nullptr;
}

const RowLayout* MessageLayout(std::int32_t type) {
    using Row = GKDB_MESSAGELISTROW;
    static const RowLayout layout(IMessageList(), sizeof(Row),
                                  {{FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::UserID, &Row::userid),
                                    FieldOf(Column::TargetDate, &Row::targetdate), MessageLine(Column::MessageLine1, 0),
                                    MessageLine(Column::MessageLine2, 1), MessageLine(Column::MessageLine3, 2),
                                    MessageLine(Column::MessageLine4, 3), MessageLine(Column::MessageLine5, 4)}});
    return type == 0 ? &layout : nullptr;
}

const RowLayout& PrivilegeLayout() {
    using Row = GKDB_PRIVLISTROW;
    static const RowLayout layout(
        IPrivList(), sizeof(Row),
        {{FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::ID, &Row::privilege, &GKDB_PRIVINFO::privid),
          FieldOf(Column::Name, &Row::privilege, &GKDB_PRIVINFO::privname)}});
    return layout;
}

const RowLayout* GroupLayoutENT(std::int32_t type) {
    static const RowLayout layout = Retyped(*GroupLayout(0), IGroupListENT());
    return type == 0 ? &layout : nullptr;
}

const RowLayout& PrivilegeLayoutENT() {
    static const RowLayout layout = Retyped(PrivilegeLayout(), IPrivListENT());
    return layout;
}

const RowLayout& ServerLayout() {
    using Row = GKDB_SERVERLISTROW;
    static const RowLayout layout(
        IServerList(), sizeof(Row),
        {{FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::ServerID, &Row::serverid),
          FieldOf(Column::Name, &Row::servername), FieldOf(Column::Description, &Row::description),
          FieldOf(Column::IPAddress, &Row::serverip), FieldOf(Column::Port, &Row::serverport),
          FieldOf(Column::LinkStatus, &Row::status), FieldOf(Column::Version, &Row::serverversion),
          FieldOf(Column::RegisterDate, &Row::regdate)}});
    return layout;
}

}  // namespace gk::sdk
