#include "protocol/login_log_lists.h"
#include "protocol/system_log_records.h"
#include "sdk/automation/interfaces.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

template <class Row>
Fields EventFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::LogIndex, &Row::logindex),
            FieldOf(Column::EventTime, &Row::logtime), FieldOf(Column::UserID, &Row::userid),
            FieldOf(Column::UserName, &Row::username)};
}

template <class Row>
Fields SystemFields() {
    return {FieldOf(Column::Source, &Row::source), FieldOf(Column::Category, &Row::category),
            FieldOf(Column::Action, &Row::logaction), FieldOf(Column::Result, &Row::result)};
}

/// Each row of the access log holds what the one before it does, and more.
template <class Row>
Fields LoginFields() {
    Fields fields = {FieldOf(Column::NodeID, &Row::nodeid), FieldOf(Column::AuthType, &Row::authtype),
                     FieldOf(Column::AuthResult, &Row::authresult), FieldOf(Column::FunctionNo, &Row::functionno)};
    if constexpr (requires { &Row::department; }) fields.push_back(FieldOf(Column::Department, &Row::department));
    if constexpr (requires { &Row::slogtime; }) fields.push_back(FieldOf(Column::SaveTime, &Row::slogtime));
    if constexpr (requires { &Row::Checked; }) fields.push_back(FieldOf(Column::Checked, &Row::Checked));
    if constexpr (requires { &Row::nodename; }) fields.push_back(FieldOf(Column::NodeName, &Row::nodename));
    if constexpr (requires { &Row::reserved; }) fields.push_back(FieldOf(Column::Reserved, &Row::reserved));
    return fields;
}

template <class Row>
RowLayout LoginRow() {
    return {ILoginEventLogList(), sizeof(Row), {EventFields<Row>(), LoginFields<Row>()}};
}

template <class Row>
RowLayout LoginRowENT() {
    return {ILoginEventLogListENT(),
            sizeof(Row),
            {EventFields<Row>(), LoginFields<Row>(), {FieldOf(Column::ServerID, &Row::serverid)}}};
}

}  // namespace

const RowLayout* LoginLogLayout(LoginLogListType type) {
    static const RowLayout layouts[] = {
        LoginRow<GKDB_LOGINLOGLISTROW>(), LoginRow<LoginDepartmentRow>(), LoginRow<LoginCheckedRow>(),
        LoginRow<LoginTerminalRow>(),     LoginRow<LoginReservedRow>(),   LoginRow<LoginTerminalRow>(),
    };
    return LayoutAt(layouts, type);
}

const RowLayout* SystemLogLayout(std::int32_t type) {
    using Row = GKDB_SYSLOGLISTROW;
    static const RowLayout layout(ISystemEventLogList(), sizeof(Row), {EventFields<Row>(), SystemFields<Row>()});
    return type == 0 ? &layout : nullptr;
}

const RowLayout* LoginLogLayoutENT(LoginLogListType type) {
    static const RowLayout layouts[] = {LoginRowENT<GKDB_LOGINLOGLISTROWENT>(), LoginRowENT<LoginDepartmentRowENT>(),
                                        LoginRowENT<LoginCheckedRowENT>(), LoginRowENT<LoginTerminalRowENT>()};
    return LayoutAt(layouts, type);
}

const RowLayout* SystemLogLayoutENT(std::int32_t type) {
    using Row = GKDB_SYSLOGLISTROWENT;
    static const RowLayout layout(
        ISystemEventLogListENT(), sizeof(Row),
        {EventFields<Row>(), SystemFields<Row>(), {FieldOf(Column::ServerID, &Row::source2)}});
    return type == 0 ? &layout : nullptr;
}

}  // namespace gk::sdk
