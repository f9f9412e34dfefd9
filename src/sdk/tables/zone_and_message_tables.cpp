#include "sdk/apb_zone_info.h"
#include "sdk/message_info.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {

const TypeInfo& IApbZoneInfo() {
    using T = CApbZoneInfo;
    static const Members members = Join({
        PageMembers<T>(),
        {
            {4, "ApbZoneCount", Get<&T::get_ApbZoneCount>, kFalseOnFailure},
        },
        QueryMembers<T>(5),
        {
            {10, "GetApbZoneList", Method<&T::GetApbZoneList>, kFalseOnFailure},
            {11, "ZoneID", Property<&T::get_ZoneID, &T::put_ZoneID>},
            {12, "ZoneName", Property<&T::get_ZoneName, &T::put_ZoneName>},
        },
        CountMembers<T>(14),
        {
            {16, "RegisterApbZoneInfo", Method<&T::RegisterApbZoneInfo>},
            {17, "UpdateApbZoneInfo", Method<&T::UpdateApbZoneInfo>},
            {18, "DeleteApbZoneInfo", Method<&T::DeleteApbZoneInfo>},
            {19, "GetApbZoneInfo", Method<&T::GetApbZoneInfo>, kFalseOnFailure},
        },
    });
    static const TypeInfo type{"IApbZoneInfo", "{72D0BCCC-73F6-43F1-85A6-D24C3ABE7161}", members};
    return type;
}

const TypeInfo& CApbZoneInfo::GetTypeInfo() const {
    return IApbZoneInfo();
}

const TypeInfo& IApbZoneList() {
    using T = CApbZoneList;
    static const Members members = {
        {1, "ListIndex", Get<&T::get_ListIndex>},
        {2, "ZoneID", Get<&T::get_ZoneID>},
        {3, "ZoneName", Get<&T::get_ZoneName>},
    };
    static const TypeInfo type{"IApbZoneList", "{E5B14E80-8CE9-45D6-A5C4-15BF0184987B}", members};
    return type;
}

const TypeInfo& IMessageInfo() {
    using T = CMessageInfo;
    static const Members members = {
        {kDefaultMember, "Item", Get<&T::get_Item>},
        {kEnumeratorMember, "_NewEnum", Get<&T::get_NewEnum>},
        {1, "RegisterCustomMessage", Method<&T::RegisterCustomMessage>},
        {2, "MessageLine2", Property<&T::get_MessageLine2, &T::put_MessageLine2>},
        {3, "MessageLine3", Property<&T::get_MessageLine3, &T::put_MessageLine3>},
        {4, "MessageLine4", Property<&T::get_MessageLine4, &T::put_MessageLine4>},
        {5, "MessageLine5", Property<&T::get_MessageLine5, &T::put_MessageLine5>},
        {6, "MessageLine1", Property<&T::get_MessageLine1, &T::put_MessageLine1>},
        {7, "UserID", Property<&T::get_UserID, &T::put_UserID>},
        {8, "TargetDate", Property<&T::get_TargetDate, &T::put_TargetDate>},
        {9, "ErrorCode", Get<&T::get_ErrorCode>},
        {10, "ListType", Property<&T::get_ListType, &T::put_ListType>},
        {11, "SearchType", Property<&T::get_SearchType, &T::put_SearchType>},
        {12, "SearchKeyword", Property<&T::get_SearchKeyword, &T::put_SearchKeyword>},
        {13, "SortKey", Property<&T::get_SortKey, &T::put_SortKey>},
        {14, "SortType", Property<&T::get_SortType, &T::put_SortType>},
        {15, "MessageCount", Get<&T::get_MessageCount>, kFalseOnFailure},
        {16, "GetMessageList", Method<&T::GetMessageList>, kFalseOnFailure},
        {17, "DeleteMessageInfo", Method<&T::DeleteMessageInfo>},
        {18, "UpdateCustomMessage", Method<&T::UpdateCustomMessage>},
    };
    static const TypeInfo type{"IMessageInfo", "{57FA5DD8-4F5F-4455-94D1-D6CD9EA1D0B3}", members};
    return type;
}

const TypeInfo& CMessageInfo::GetTypeInfo() const {
    return IMessageInfo();
}

const TypeInfo& IMessageList() {
    using T = CMessageList;
    static const Members members = {
        {1, "MessageLine1", Get<&T::get_MessageLine1>}, {2, "MessageLine2", Get<&T::get_MessageLine2>},
        {3, "MessageLine3", Get<&T::get_MessageLine3>}, {4, "MessageLine4", Get<&T::get_MessageLine4>},
        {5, "MessageLine5", Get<&T::get_MessageLine5>}, {6, "UserID", Get<&T::get_UserID>},
        {7, "ListIndex", Get<&T::get_ListIndex>},       {8, "TargetDate", Get<&T::get_TargetDate>},
    };
    static const TypeInfo type{"IMessageList", "{1A6C5B80-2F04-4227-9FAA-F28288D93B9D}", members};
    return type;
}

}  // namespace gk::sdk
