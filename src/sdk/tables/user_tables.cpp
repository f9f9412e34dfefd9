#include "sdk/ent/twins.h"
#include "sdk/tables/shared_members.h"
#include "sdk/user_info.h"

namespace gk::sdk {
namespace {

/// The members that do not depend on how many servers there are.
template <class T>
Members UserMembers() {
    return Join({
        PageMembers<T>(),
        {
            {4, "UserCount", Get<&T::get_UserCount>, kFalseOnFailure},
        },
        QueryMembers<T>(5),
        {
            {10, "GetUserList", Method<&T::GetUserList>, kFalseOnFailure},
            {11, "UserID", Property<&T::get_UserID, &T::put_UserID>},
            {12, "UserName", Property<&T::get_UserName, &T::put_UserName>},
            {13, "GroupID", Property<&T::get_GroupID, &T::put_GroupID>},
            {14, "Privilege", Property<&T::get_Privilege, &T::put_Privilege>},
            {15, "Department", Property<&T::get_Department, &T::put_Department>},
            {16, "EmployeeNo", Property<&T::get_EmployeeNo, &T::put_EmployeeNo>},
            {17, "Description", Property<&T::get_Description, &T::put_Description>},
            {18, "ExpireDate", Property<&T::get_ExpireDate, &T::put_ExpireDate>},
            {19, "RegistDate", Property<&T::get_RegistDate, &T::put_RegistDate>},
            {20, "AuthType", Property<&T::get_AuthType, &T::put_AuthType>},
            {21, "FIR", Property<&T::get_FIR, &T::put_FIR>},
            {22, "Password", Property<&T::get_Password, &T::put_Password>},
            {23, "RFCardID", Property<&T::get_RFCardID, &T::put_RFCardID>},
            {24, "ImageWidth", Get<&T::get_ImageWidth>},
            {25, "ImageHeight", Get<&T::get_ImageHeight>},
            {26, "GetValidUserID", Get<&T::get_GetValidUserID>},
            {27, "CheckUserExist", Get<&T::get_CheckUserExist>},
        },
        CountMembers<T>(28),
        {
            {30, "RegisterUserInfo", Method<&T::RegisterUserInfo>},
            {31, "UpdateUserInfo", Method<&T::UpdateUserInfo>},
            {32, "UpdateUserFPData", Method<&T::UpdateUserFPData>},
            {33, "DeleteUserInfo", Method<&T::DeleteUserInfo>, kLastIsOptional},
            {34, "GetUserInfo", Method<&T::GetUserInfo>, kFalseOnFailure},
            {35, "GetUserFPData", Method<&T::GetUserFPData>, kFalseOnFailure},
            {36, "GetUserFPImage", Method<&T::GetUserFPImage>, kFalseOnFailure},
            {37, "SetUserFPImage", Method<&T::SetUserFPImage>, kFalseOnFailure},
            {38, "SynchronizeUserInfo", Method<&T::SynchronizeUserInfo>, kFalseOnFailure},
            {39, "DeleteSyncInfo", Method<&T::DeleteSyncInfo>, kFalseOnFailure},
            {40, "TimezoneCode", Property<&T::get_TimezoneCode, &T::put_TimezoneCode>},
            {41, "CheckEnrollFP", Method<&T::CheckEnrollFP>},
        },
    });
}

/// Likewise, of a row. The two interfaces have the members 11 and 12 in different orders.
Members UserRowMembers(const Members& middle) {
    using T = CUserList;
    return Join({
        {
            {1, "ListIndex", Cell<&T::get_ListIndex, Column::ListIndex>},
            {2, "UserID", Cell<&T::get_UserID, Column::UserID>},
            {3, "UserName", Cell<&T::get_UserName, Column::UserName>},
            {4, "GroupID", Cell<&T::get_GroupID, Column::GroupID>},
            {5, "NodeID", Cell<&T::get_NodeID, Column::NodeID>},
            {6, "Privilege", Cell<&T::get_Privilege, Column::Privilege>},
            {7, "Master", Cell<&T::get_Master, Column::Master>},
            {8, "Description", Cell<&T::get_Description, Column::Description>},
            {9, "EventTime", Cell<&T::get_EventTime, Column::EventTime>},
            {10, "ExpireDate", Cell<&T::get_ExpireDate, Column::ExpireDate>},
        },
        middle,
        {
            {13, "Saved", Cell<&T::get_Saved, Column::Saved>},
            {14, "AuthType", Cell<&T::get_AuthType, Column::AuthType>},
            {15, "Department", Cell<&T::get_Department, Column::Department>},
            {16, "EmployeeNo", Cell<&T::get_EmployeeNo, Column::EmployeeNo>},
            {17, "FIR", Cell<&T::get_FIR, Column::FIR>},
            {18, "FIRSize", Cell<&T::get_FIRSize, Column::FIRSize>},
            {19, "Password", Cell<&T::get_Password, Column::Password>},
            {20, "RFCardID", Cell<&T::get_RFCardID, Column::RFCardID>},
            {21, "TimezoneCode", Cell<&T::get_TimezoneCode, Column::TimezoneCode>},
        },
    });
}

}  // namespace

const TypeInfo& IUserInfo() {
    using T = CUserInfo;
    static const Members members = Join({
        UserMembers<T>(),
        {
            {42, "UpdateUserFPDataInPriv", Method<&T::UpdateUserFPDataInPriv>},
            {43, "DeleteUserInfoInPriv", Method<&T::DeleteUserInfoInPriv>, kLastIsOptional},
            {44, "UpdateAPBStatus", Method<&T::UpdateAPBStatus>},
            {45, "PrivID", Property<&T::get_PrivID, &T::put_PrivID>},
            {46, "UserNodeTimezoneCode", kNoValue},
            {47, "UpdateUserTimezoneCode", Method<&T::UpdateUserTimezoneCode>},
            {48, "DeleteUserInfoSE", Method<&T::DeleteUserInfoSE>},
        },
    });
    static const TypeInfo type{"IUserInfo", "{86581AA1-5F32-49FD-8825-FACE40ACC1F7}", members};
    return type;
}

const TypeInfo& CUserInfo::GetTypeInfo() const {
    return IUserInfo();
}

const TypeInfo& IUserList() {
    using T = CUserList;
    static const Members members = Join({
        UserRowMembers({
            {11, "Reserve", Cell<&T::get_Reserve, Column::Reserve>},
            {12, "RegisterDate", Cell<&T::get_RegisterDate, Column::RegisterDate>},
        }),
        {
            {22, "ApbStatus", Cell<&T::get_ApbStatus, Column::ApbStatus>},
            {23, "UserNodeTimezoneCode", Cell<&T::get_UserNodeTimezoneCode, Column::LinkTimezoneCode>},
        },
    });
    static const TypeInfo type{"IUserList", "{0C5B428A-841D-4918-AFC0-E6BD7E053493}", members};
    return type;
}

const TypeInfo& IUserInfoENT() {
    using T = CUserInfoENT;
    static const Members members = Join({
        UserMembers<T>(),
        {
            {42, "SearchKeywordENT", Property<&T::get_SearchKeywordENT, &T::put_SearchKeywordENT>},
            {43, "PrivID", Property<&T::get_PrivID, &T::put_PrivID>},
        },
    });
    static const TypeInfo type{"IUserInfoENT", "{14673E23-10C4-4CD4-89D5-14D6ED76721D}", members};
    return type;
}

const TypeInfo& CUserInfoENT::GetTypeInfo() const {
    return IUserInfoENT();
}

const TypeInfo& IUserListENT() {
    using T = CUserList;
    static const Members members = UserRowMembers({
        {11, "RegisterDate", Cell<&T::get_RegisterDate, Column::RegisterDate>},
        {12, "Reserve", Cell<&T::get_Reserve, Column::Reserve>},
    });
    static const TypeInfo type{"IUserListENT", "{0151EFA6-4CE3-4EF6-B49C-2E91F24510A7}", members};
    return type;
}

}  // namespace gk::sdk
