#include "sdk/automation/interfaces.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

template <class Row>
Fields NameFields() {
    return {FieldOf(Column::NodeID, &Row::nodeid), FieldOf(Column::NodeName, &Row::nodename),
            FieldOf(Column::NodeStatus, &Row::status)};
}

template <class Row>
Fields TerminalFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::Description, &Row::description),
            FieldOf(Column::IPAddress, &Row::ipaddr), FieldOf(Column::FirmwareVersion, &Row::fw_version),
            FieldOf(Column::FwMinorVersion, &Row::fw_minor_version)};
}

template <class Row>
Fields LinkFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::UserID, &Row::userid),
            FieldOf(Column::Master, &Row::master)};
}

template <class Row>
Fields SyncFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::UserID, &Row::userid),
            FieldOf(Column::NodeID, &Row::nodeid), FieldOf(Column::EventTime, &Row::eventtime),
            FieldOf(Column::NodeStatus, &Row::status)};
}

template <class Row>
Fields SyncCountFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::NodeID, &Row::nodeid)};
}

template <class Row>
Fields LiveFields() {
    return {FieldOf(Column::NodeStatusExt, &Row::status_ext), FieldOf(Column::HardwareID, &Row::hardwareid)};
}

template <class Row>
RowLayout TerminalRow(const Fields& more = {}) {
    return {INodeList(),
            sizeof(Row),
            {NameFields<Row>(),
             TerminalFields<Row>(),
             {FieldOf(Column::ApbValue, &Row::apb_value), FieldOf(Column::ApbValue2, &Row::apb_value2),
              FieldOf(Column::HardwareID, &Row::hardwareid)},
             more}};
}

template <class Row>
RowLayout LinkRow(const Fields& live, const Fields& more) {
    return {INodeList(),
            sizeof(Row),
            {NameFields<Row>(), LinkFields<Row>(), {FieldOf(Column::Reserve, &Row::reserve)}, live, more}};
}

template <class Row>
RowLayout NameRow() {
    return {INodeList(),
            sizeof(Row),
            {NameFields<Row>(), LiveFields<Row>(), {ZeroField(Column::ApbValue), ZeroField(Column::ApbValue2)}},
            OtherColumns::Silent};
}

template <class Row>
RowLayout RowENT(const Fields& fields, const Fields& more = {}, const Fields& exceptions = {},
                 OtherColumns others = OtherColumns::Zero) {
    return {
        INodeListENT(), sizeof(Row), {{FieldOf(Column::ServerID, &Row::serverid)}, fields, more, exceptions}, others};
}

RowLayout NameRowENT() {
    using Row = NodeNameRowENT;
    return RowENT<Row>(NameFields<Row>(), {FieldOf(Column::NodeStatusExt, &Row::status_ext)}, {}, OtherColumns::Silent);
}

}  // namespace

const RowLayout* NodeLayout(NodeListType type) {
    static const RowLayout layouts[] = {
        TerminalRow<GKDB_NODELISTROW>(),
        LinkRow<NodeLinkRow>({}, {SilentField(Column::LinkTimezoneCode)}),
        {INodeList(), sizeof(NodeSyncRow), {SyncFields<NodeSyncRow>()}},
        TerminalRow<NodeStateRow>(LiveFields<NodeStateRow>()),
        {INodeList(), sizeof(NodeSyncCountRow), {SyncCountFields<NodeSyncCountRow>()}},
        LinkRow<NodeLinkStateRow>(LiveFields<NodeLinkStateRow>(),
                                  {ZeroField(Column::UserID), SilentField(Column::LinkTimezoneCode)}),
        NameRow<NodeNameRow>(),
        NameRow<NodeNameRow>(),
        LinkRow<NodeLinkTimezoneRow>(
            LiveFields<NodeLinkTimezoneRow>(),
            {FieldOf(Column::LinkTimezoneCode, &NodeLinkTimezoneRow::tzcode), SilentField(Column::FirmwareVersion)}),
    };
    return LayoutAt(layouts, type);
}

const RowLayout& NodeUserLayout() {
    using Row = GKTerminalUserRow;
    static const RowLayout layout(
        INodeUserList(), sizeof(Row),
        {{FieldOf(Column::UserID, &Row::userId), FieldOf(Column::Master, &Row::level),
          FieldOf(Column::AuthType, &Row::authType), FieldOf(Column::GroupID, &Row::groupId)}});
    return layout;
}

const RowLayout* NodeLayoutENT(NodeListType type) {
    static const RowLayout layouts[] = {
        RowENT<NodeRowENT>(NameFields<NodeRowENT>(), TerminalFields<NodeRowENT>()),
        RowENT<NodeLinkRowENT>(NameFields<NodeLinkRowENT>(), LinkFields<NodeLinkRowENT>()),
        RowENT<NodeSyncRowENT>(SyncFields<NodeSyncRowENT>()),
        RowENT<NodeStateRowENT>(NameFields<NodeStateRowENT>(), TerminalFields<NodeStateRowENT>(),
                                {FieldOf(Column::NodeStatusExt, &NodeStateRowENT::status_ext)}),
        RowENT<NodeSyncCountRowENT>(SyncCountFields<NodeSyncCountRowENT>()),
        RowENT<NodeLinkStateRowENT>(NameFields<NodeLinkStateRowENT>(), LinkFields<NodeLinkStateRowENT>(),
                                    {ZeroField(Column::UserID)}),
        NameRowENT(),
        NameRowENT(),
    };
    return LayoutAt(layouts, type);
}

const RowLayout& NodeUserLayoutENT() {
    static const RowLayout layout = Retyped(NodeUserLayout(), INodeUserListENT());
    return layout;
}

}  // namespace gk::sdk
