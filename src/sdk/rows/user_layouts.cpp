#include "sdk/automation/interfaces.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

template <class Row>
Fields NameFields() {
    return {FieldOf(Column::UserID, &Row::userid), FieldOf(Column::UserName, &Row::username),
            FieldOf(Column::Privilege, &Row::privilege)};
}

template <class Row>
Fields UserFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::GroupID, &Row::groupid),
            FieldOf(Column::ExpireDate, &Row::expdate), FieldOf(Column::RegisterDate, &Row::regdate),
            FieldOf(Column::ApbStatus, &Row::apb_status)};
}

template <class Row>
Fields LinkFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno),    FieldOf(Column::NodeID, &Row::nodeid),
            FieldOf(Column::GroupID, &Row::groupid),    FieldOf(Column::Master, &Row::master),
            FieldOf(Column::ExpireDate, &Row::expdate), FieldOf(Column::Reserve, &Row::reserve),
            FieldOf(Column::Saved, &Row::saved)};
}

template <class Row>
Fields SyncFields() {
    return {FieldOf(Column::ListIndex, &Row::rowno), FieldOf(Column::NodeID, &Row::nodeid),
            FieldOf(Column::UserID, &Row::userid), FieldOf(Column::EventTime, &Row::eventtime)};
}

template <class Member>
Field UserField(Column column, Member GKDB_USERINFO::*member) {
    return FieldOf(column, &UserRecordRow::user, member);
}

Fields BriefRecordFields() {
    return {UserField(Column::UserID, &GKDB_USERINFO::userid), UserField(Column::UserName, &GKDB_USERINFO::username),
            UserField(Column::Privilege, &GKDB_USERINFO::privilege)};
}

/// The rest of a whole record.
Fields RecordFields() {
    return {FieldOf(Column::ListIndex, &UserRecordRow::rowno),
            UserField(Column::GroupID, &GKDB_USERINFO::groupid),
            UserField(Column::TimezoneCode, &GKDB_USERINFO::tzcode),
            UserField(Column::Department, &GKDB_USERINFO::department),
            UserField(Column::EmployeeNo, &GKDB_USERINFO::employeeno),
            UserField(Column::Description, &GKDB_USERINFO::description),
            UserField(Column::AuthType, &GKDB_USERINFO::authtype),
            UserField(Column::Password, &GKDB_USERINFO::password),
            UserField(Column::RFCardID, &GKDB_USERINFO::rfid),
            UserField(Column::RegisterDate, &GKDB_USERINFO::regdate),
            UserField(Column::ExpireDate, &GKDB_USERINFO::expdate),
            UserField(Column::ApbStatus, &GKDB_USERINFO::apb_status),
            FieldOf(Column::FIRSize, &UserRecordRow::fingerprint, &GKDB_USERFPINFO::length),
            FieldOf(Column::FIR, &UserRecordRow::fingerprint, &GKDB_USERFPINFO::fir)};
}

template <class Row>
RowLayout UserRow(const Fields& more = {}) {
    return {IUserList(), sizeof(Row), {NameFields<Row>(), UserFields<Row>(), more}};
}

template <class Row>
RowLayout LinkRow(const Fields& more = {}) {
    return {IUserList(),
            sizeof(Row),
            {NameFields<Row>(), LinkFields<Row>(), {FieldOf(Column::ApbStatus, &Row::apb_status)}, more}};
}

RowLayout NameRow() {
    return {IUserList(),
            sizeof(UserNameRow),
            {NameFields<UserNameRow>(), {FieldOf(Column::GroupID, &UserNameRow::groupid)}},
            OtherColumns::Silent};
}

}  // namespace

const RowLayout* UserLayout(UserListType type) {
    static const RowLayout layouts[] = {
        UserRow<GKDB_USERLISTROW>(),
        LinkRow<UserLinkRow>(),
        {IUserList(), sizeof(UserSyncRow), {SyncFields<UserSyncRow>()}},
        {IUserList(), sizeof(UserRecordRow), {BriefRecordFields(), RecordFields()}},
        {IUserList(), sizeof(UserRecordRow), {BriefRecordFields()}, OtherColumns::Silent},
        NameRow(),
        NameRow(),
        LinkRow<UserLinkRow>({FieldOf(Column::LinkTimezoneCode, &UserLinkRow::tzcode)}),
        UserRow<UserEmployeeRow>({FieldOf(Column::EmployeeNo, &UserEmployeeRow::employeeno)}),
        LinkRow<UserLinkEmployeeRow>({FieldOf(Column::EmployeeNo, &UserLinkEmployeeRow::employeeno)}),
    };
    // Only the database has this list: the server leaves a request for it unanswered.
    return type == UserListType::Names ? nullptr : LayoutAt(layouts, type);
}

const RowLayout* UserLayoutENT(UserListType type) {
    const TypeInfo& row = IUserListENT();
    static const RowLayout names(row, sizeof(UserNameRowENT), {NameFields<UserNameRowENT>()}, OtherColumns::Silent);
    static const RowLayout layouts[] = {
        Retyped(UserRow<GKDB_USERLISTROW>(), row),
        {row, sizeof(UserLinkRowENT), {NameFields<UserLinkRowENT>(), LinkFields<UserLinkRowENT>()}},
        {row, sizeof(UserSyncRowENT), {SyncFields<UserSyncRowENT>()}},
        Retyped(*UserLayout(UserListType::FullRecords), row),
        {row, sizeof(UserRecordRow), {}, OtherColumns::Silent},
        names,
        names,
    };
    return LayoutAt(layouts, type);
}

}  // namespace gk::sdk
