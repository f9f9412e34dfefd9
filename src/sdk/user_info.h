#pragma once

#include "protocol/auth_type.h"
#include "protocol/terminal_model.h"
#include "protocol/user_lists.h"
#include "protocol/user_records.h"
#include "sdk/collection.h"
#include "sdk/image_format.h"
#include "sdk/row.h"

namespace gk::sdk {

/// A row of a user list. `UserListType` tells which columns each list has.
class GK_EXPORT CUserList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    std::string get_UserID() const { return Text(Column::UserID); }
    std::string get_UserName() const { return Text(Column::UserName); }
    std::int32_t get_GroupID() const { return Number(Column::GroupID); }
    std::int32_t get_Privilege() const { return Number(Column::Privilege); }
    std::string get_EmployeeNo() const { return Text(Column::EmployeeNo); }
    OleDate get_RegisterDate() const { return Date(Column::RegisterDate); }
    OleDate get_ExpireDate() const { return Date(Column::ExpireDate); }
    std::int32_t get_ApbStatus() const { return Number(Column::ApbStatus); }

    // Of a link to a terminal, or of an entry of the synchronisation queue.
    NodeId get_NodeID() const { return Number(Column::NodeID); }
    bool get_Master() const { return As<bool>(Column::Master); }
    bool get_Reserve() const { return As<bool>(Column::Reserve); }
    bool get_Saved() const { return As<bool>(Column::Saved); }
    std::int32_t get_UserNodeTimezoneCode() const { return Number(Column::LinkTimezoneCode); }
    OleDate get_EventTime() const { return Date(Column::EventTime); }

    // Only in `UserListType::FullRecords`.
    std::string get_Department() const { return Text(Column::Department); }
    std::string get_Description() const { return Text(Column::Description); }
    AuthType get_AuthType() const { return As<AuthType>(Column::AuthType); }
    std::string get_Password() const { return Text(Column::Password); }
    std::int32_t get_RFCardID() const { return Number(Column::RFCardID); }
    std::int32_t get_TimezoneCode() const { return Number(Column::TimezoneCode); }
    std::string get_FIR() const { return Text(Column::FIR); }
    std::int32_t get_FIRSize() const { return Number(Column::FIRSize); }
};

/// The members of a user object that do not depend on how many servers there are.
template <class Engine>
class CBasicUserInfo : public CCollection<GKDB_USERQUERY, CUserList> {
public:
    explicit CBasicUserInfo(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    /// The privilege to whose scope the query is limited, when it has one.
    std::int32_t get_PrivID() const { return m_query.privid; }
    void put_PrivID(std::int32_t privilege) { m_query.privid = privilege; }

    std::int32_t get_UserCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0, in as many requests as the chunk size
    /// makes necessary.
    ResultCode GetUserList(std::int32_t index, std::int32_t count);

    // The current record, which `GetUserInfo` fills and `RegisterUserInfo` and `UpdateUserInfo` send. Longer texts
    // are cut, but an id or a password that did not fit makes them refuse the record until one that fits is put.
    std::string get_UserID() const { return m_user.userid.String(); }
    void put_UserID(TextArgument id);
    std::string get_UserName() const { return m_user.username.String(); }
    void put_UserName(TextArgument name) { name.StoreIn(m_user.username); }
    /// The field has 16 bits. A group outside 0..65535 makes `RegisterUserInfo` and `UpdateUserInfo` refuse the record
    /// with `GKPVAPI_ERROR_INVALIDPARAMETER` until one that fits is put.
    std::int32_t get_GroupID() const { return m_user.groupid; }
    void put_GroupID(std::int32_t group);
    std::int32_t get_Privilege() const { return m_user.privilege; }
    void put_Privilege(std::int32_t privilege) { m_user.privilege = privilege; }
    std::string get_Department() const { return m_user.department.String(); }
    void put_Department(TextArgument department) { department.StoreIn(m_user.department); }
    std::string get_EmployeeNo() const { return m_user.employeeno.String(); }
    void put_EmployeeNo(TextArgument number) { number.StoreIn(m_user.employeeno); }
    std::string get_Description() const { return m_user.description.String(); }
    void put_Description(TextArgument description) { description.StoreIn(m_user.description); }
    AuthType get_AuthType() const { return static_cast<AuthType>(m_user.authtype); }
    void put_AuthType(AuthType type) { m_user.authtype = static_cast<std::int32_t>(type); }
    std::string get_Password() const { return m_user.password.String(); }
    void put_Password(TextArgument password);
    std::int32_t get_RFCardID() const { return m_user.rfid; }
    void put_RFCardID(std::int32_t card) { m_user.rfid = card; }
    OleDate get_RegistDate() const { return m_user.regdate; }
    void put_RegistDate(OleDate date) { m_user.regdate = date; }
    OleDate get_ExpireDate() const { return m_user.expdate; }
    void put_ExpireDate(OleDate date) { m_user.expdate = date; }

    /// A code outside 0..16 is ignored.
    std::int32_t get_TimezoneCode() const { return m_user.tzcode; }
    void put_TimezoneCode(std::int32_t code);

    /// The fingerprints in the engine's text form. A text of 4,000 characters or more is an error, and
    /// `RegisterUserInfo` refuses the record until another is put.
    std::string get_FIR() const { return m_fingerprint.fir.String(); }
    void put_FIR(TextArgument fir);

    /// Replaces the current record and empties `FIR`. After a failure both are empty.
    ResultCode GetUserInfo(TextArgument userId);

    /// Fills `FIR`.
    ResultCode GetUserFPData(TextArgument userId);

    /// Id and password must be digits, and the validity must not end before it begins, both in the calendar. Needs no
    /// log-in on a first run.
    ResultCode RegisterUserInfo();

    /// Stores the current record without `FIR`, with the same checks.
    ResultCode UpdateUserInfo(TextArgument oldUserId);

    /// An empty text removes the user's fingerprints.
    ResultCode UpdateUserFPData(TextArgument oldUserId, TextArgument fir);

    /// Without `force`, a user who is assigned to a terminal stays.
    ResultCode DeleteUserInfo(TextArgument userId, bool force = false);

    /// The first free id from that one on.
    std::string get_GetValidUserID(TextArgument searchFrom);
    bool get_CheckUserExist(TextArgument userId);

    /// `unique` becomes false when another user has enrolled one of these fingers. A failure leaves it alone.
    ResultCode CheckEnrollFP(TextArgument userId, TextArgument fir, bool& unique);

    /// Writes the stored picture of a finger to a file, and its size to `ImageWidth` and `ImageHeight`.
    ResultCode GetUserFPImage(TextArgument userId, std::int32_t finger, ImageFormat format, TextArgument path);
    std::int32_t get_ImageWidth() const { return m_imageSize.width; }
    std::int32_t get_ImageHeight() const { return m_imageSize.height; }

    /// Stores a picture from a raw file.
    ResultCode SetUserFPImage(TextArgument userId, std::int32_t finger, std::int32_t width, std::int32_t height,
                              TextArgument path);

protected:
    std::weak_ptr<Engine> m_engine;

private:
    CCallRule CheckDigits(CCallRule rule) const;
    CCallRule CheckValidity(CCallRule rule) const;

    GKDB_USERINFO m_user;
    bool m_idFits = true;
    bool m_passwordFits = true;
    bool m_groupFits = true;
    GKDB_USERFPINFO m_fingerprint;
    ImageSize m_imageSize;
};

extern template class GK_EXPORT CBasicUserInfo<CSdkRequestEngine>;

/// The users: one current record, a query and a page of rows.
class GK_EXPORT CUserInfo final : public CBasicUserInfo<CSdkRequestEngine> {
public:
    using CBasicUserInfo::CBasicUserInfo;

    const TypeInfo& GetTypeInfo() const override;

    /// Sends the user to the terminal again, or removes him from it, as the database says.
    ResultCode SynchronizeUserInfo(TextArgument userId, NodeId node);

    /// Takes the user out of the terminal's synchronisation queue.
    ResultCode DeleteSyncInfo(TextArgument userId, NodeId node);

    /// `UpdateUserFPData`; the user's privilege makes no difference.
    ResultCode UpdateUserFPDataInPriv(TextArgument oldUserId, TextArgument fir, std::int32_t privilege);

    /// `DeleteUserInfo`, which a power user may not do to a user of privilege 1.
    ResultCode DeleteUserInfoInPriv(TextArgument userId, std::int32_t privilege, bool force = false);

    /// Announces the beginning of a bulk deletion, during which the doors are busy, or the end of `count` of them.
    ResultCode DeleteUserInfoSE(bool start, std::int32_t count);

    /// The anti-passback status: 0, 1 or 2.
    ResultCode UpdateAPBStatus(TextArgument userId, std::int32_t status);

    /// The user's timezone at one terminal. With `useDefault` the link follows the user's own code again.
    ResultCode UpdateUserTimezoneCode(NodeId node, TextArgument userId, std::int32_t code, bool useDefault);
};

}  // namespace gk::sdk
