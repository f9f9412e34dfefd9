#include "sdk/ent/twins.h"
#include "sdk/group_info.h"
#include "sdk/priv_info.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {
namespace {

/// The same for one server and for several.
template <class T>
Members GroupMembers() {
    return Join({
        PageMembers<T>(),
        {
            {4, "GroupCount", Get<&T::get_GroupCount>, kFalseOnFailure},
        },
        QueryMembers<T>(5),
        {
            {10, "GetGroupList", Method<&T::GetGroupList>, kFalseOnFailure},
            {11, "GroupID", Property<&T::get_GroupID, &T::put_GroupID>},
            {12, "GroupName", Property<&T::get_GroupName, &T::put_GroupName>},
            {13, "Description", Property<&T::get_Description, &T::put_Description>},
        },
        CountMembers<T>(14),
        {
            {16, "RegisterGroupInfo", Method<&T::RegisterGroupInfo>},
            {17, "UpdateGroupInfo", Method<&T::UpdateGroupInfo>},
            {18, "DeleteGroupInfo", Method<&T::DeleteGroupInfo>, kLastIsOptional},
            {19, "GetGroupInfo", Method<&T::GetGroupInfo>, kFalseOnFailure},
        },
    });
}

/// Likewise. Its `Item` and `_NewEnum` do not have the usual numbers.
template <class T>
Members PrivilegeMembers() {
    return Join({
        {
            {1, "PrivCount", Get<&T::get_PrivCount>, kFalseOnFailure},
            {2, "ErrCode", Get<&T::get_ErrCode>},
            {3, "ErrorDescription", Get<&T::get_ErrorDescription>},
            {4, "GetPrivList", Method<&T::GetPrivList>, kFalseOnFailure},
            {5, "GetPrivInfo", Method<&T::GetPrivInfo>, kFalseOnFailure},
            {6, "ListType", Property<&T::get_ListType, &T::put_ListType>},
            {7, "SearchKeyword", Property<&T::get_SearchKeyword, &T::put_SearchKeyword>},
            {8, "SearchType", Property<&T::get_SearchType, &T::put_SearchType>},
            {9, "SortKey", Property<&T::get_SortKey, &T::put_SortKey>},
            {10, "SortType", Property<&T::get_SortType, &T::put_SortType>},
            {11, "Item", Get<&T::get_Item>},
            {12, "Count", Get<&T::get_Count>},
            {13, "_NewEnum", Get<&T::get_NewEnum>},
            {14, "RegisterPrivInfo", Method<&T::RegisterPrivInfo>},
            {15, "GetValidPrivID", Method<&T::GetValidPrivID>},
            {16, "PrivID", Property<&T::get_PrivID, &T::put_PrivID>},
            {17, "PrivName", Property<&T::get_PrivName, &T::put_PrivName>},
            {18, "System_Function", Property<&T::get_System_Function, &T::put_System_Function>},
            {19, "User_Function", Property<&T::get_User_Function, &T::put_User_Function>},
            {20, "Group_Function", Property<&T::get_Group_Function, &T::put_Group_Function>},
            {21, "Node_Function", Property<&T::get_Node_Function, &T::put_Node_Function>},
            {22, "Log_Function", Property<&T::get_Log_Function, &T::put_Log_Function>},
            {23, "DeletePrivInfo", Method<&T::DeletePrivInfo>, kLastIsOptional},
        },
        CountMembers<T>(24),
        {
            {26, "AddUserToPrivUser", Method<&T::AddUserToPrivUser>},
            {27, "RemoveUserFromPrivUser", Method<&T::RemoveUserFromPrivUser>},
            {28, "AddNodeToPrivNode", Method<&T::AddNodeToPrivNode>},
            {29, "RemoveNodeFromPrivNode", Method<&T::RemoveNodeFromPrivNode>},
            {30, "UpdatePrivInfo", Method<&T::UpdatePrivInfo>},
        },
    });
}

}  // namespace

const TypeInfo& IGroupInfo() {
    static const TypeInfo type{"IGroupInfo", "{689D5559-44DB-4B51-8C9C-3E840E62C68E}", GroupMembers<CGroupInfo>()};
    return type;
}

const TypeInfo& CGroupInfo::GetTypeInfo() const {
    return IGroupInfo();
}

const TypeInfo& IGroupList() {
    using T = CGroupList;
    static const Members members = {
        {1, "ListIndex", Get<&T::get_ListIndex>},
        {2, "GroupID", Get<&T::get_GroupID>},
        {3, "GroupName", Get<&T::get_GroupName>},
        {4, "Description", Get<&T::get_Description>},
    };
    static const TypeInfo type{"IGroupList", "{D8C22578-F583-495C-A93B-33404B56F2E8}", members};
    return type;
}

const TypeInfo& IPrivInfo() {
    static const TypeInfo type{"IPrivInfo", "{05CABA38-43E5-45E6-9980-610C5DD70803}", PrivilegeMembers<CPrivInfo>()};
    return type;
}

const TypeInfo& CPrivInfo::GetTypeInfo() const {
    return IPrivInfo();
}

const TypeInfo& IPrivList() {
    using T = CPrivList;
    static const Members members = {
        {1, "ListIndex", Get<&T::get_ListIndex>},
        {2, "PrivID", Get<&T::get_PrivID>},
        {3, "PrivName", Get<&T::get_PrivName>},
    };
    static const TypeInfo type{"IPrivList", "{7F12EA18-A232-4450-ACA8-446D1694F5FD}", members};
    return type;
}

const TypeInfo& IGroupInfoENT() {
    static const TypeInfo type{"IGroupInfoENT", "{6DD820B1-0A94-43BE-A7D4-8F05F0909FB4}",
                               GroupMembers<CGroupInfoENT>()};
    return type;
}

const TypeInfo& CGroupInfoENT::GetTypeInfo() const {
    return IGroupInfoENT();
}

const TypeInfo& IGroupListENT() {
    static const TypeInfo type{"IGroupListENT", "{5772DB3D-8127-4346-97C4-C2FD9EC14B44}", IGroupList().members};
    return type;
}

const TypeInfo& IPrivInfoENT() {
    static const TypeInfo type{"IPrivInfoENT", "{4958B0B6-F4E0-4A6B-AA39-81C541E71810}",
                               PrivilegeMembers<CPrivInfoENT>()};
    return type;
}

const TypeInfo& CPrivInfoENT::GetTypeInfo() const {
    return IPrivInfoENT();
}

const TypeInfo& IPrivListENT() {
    static const TypeInfo type{"IPrivListENT", "{521849AD-29CE-4C33-88F9-5CD38AA8EEA0}", IPrivList().members};
    return type;
}

}  // namespace gk::sdk
