#include "sdk/ent/twins.h"
#include "sdk/login_event_log.h"
#include "sdk/system_event_log.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {
namespace {

/// The members that do not depend on how many servers there are.
template <class T>
Members LoginLogMembers() {
    return Join({
        PageMembers<T>(),
        {
            {4, "LoginLogCount", Get<&T::get_LoginLogCount>, kFalseOnFailure},
            {5, "SearchFromDate", Property<&T::get_SearchFromDate, &T::put_SearchFromDate>},
            {6, "SearchToDate", Property<&T::get_SearchToDate, &T::put_SearchToDate>},
            {7, "SearchAuthType", Property<&T::get_SearchAuthType, &T::put_SearchAuthType>},
            {8, "SearchAuthResult", Property<&T::get_SearchAuthResult, &T::put_SearchAuthResult>},
        },
        QueryMembers<T>(9),
        {
            {14, "GetLoginLogList", Method<&T::GetLoginLogList>, kFalseOnFailure},
            {15, "index", Get<&T::get_index>},
            {16, "EventTime", Get<&T::get_EventTime>},
            {17, "UserID", Get<&T::get_UserID>},
            {18, "NodeID", Get<&T::get_NodeID>},
            {19, "AuthType", Get<&T::get_AuthType>},
            {20, "AuthResult", Get<&T::get_AuthResult>},
            {21, "OpenResult", Get<&T::get_OpenResult>},
            {22, "FunctionNo", Get<&T::get_FunctionNo>},
            {23, "DeleteLoginEventLog", Method<&T::DeleteLoginEventLog>},
            {24, "GetLoginEventLog", Method<&T::GetLoginEventLog>},
            {25, "SearchDateType", Property<&T::get_SearchDateType, &T::put_SearchDateType>},
            {26, "SearchChecked", Property<&T::get_SearchChecked, &T::put_SearchChecked>},
            {27, "SaveTime", Get<&T::get_SaveTime>},
            {28, "Checked", Get<&T::get_Checked>},
            {29, "GetLoginLogListAfterChecked", Method<&T::GetLoginLogListAfterChecked>, kFalseOnFailure},
        },
    });
}

/// Likewise.
template <class T>
Members SystemLogMembers() {
    return Join({
        PageMembers<T>(),
        {
            {4, "SystemLogCount", Get<&T::get_SystemLogCount>, kFalseOnFailure},
            {5, "SearchFromDate", Property<&T::get_SearchFromDate, &T::put_SearchFromDate>},
            {6, "SearchToDate", Property<&T::get_SearchToDate, &T::put_SearchToDate>},
            {7, "SearchCategory", Property<&T::get_SearchCategory, &T::put_SearchCategory>},
            {8, "SearchResult", Property<&T::get_SearchResult, &T::put_SearchResult>},
        },
        QueryMembers<T>(9),
        {
            {14, "GetSystemLogList", Method<&T::GetSystemLogList>, kFalseOnFailure},
            {15, "index", Get<&T::get_index>},
            {16, "EventTime", Get<&T::get_EventTime>},
            {17, "UserID", Get<&T::get_UserID>},
            {18, "Source", Get<&T::get_Source>},
            {19, "Category", Get<&T::get_Category>},
            {20, "Action", Get<&T::get_Action>},
            {21, "Result", Get<&T::get_Result>},
            {22, "Detail", Get<&T::get_Detail>},
            {23, "DeleteSystemEventLog", Method<&T::DeleteSystemEventLog>},
            {24, "GetSystemEventLog", Method<&T::GetSystemEventLog>},
        },
    });
}

/// What the rows of both logs begin with.
template <class T>
Members EventRowMembers() {
    return {
        {1, "ListIndex", Get<&T::get_ListIndex>}, {2, "index", Get<&T::get_index>},
        {3, "EventTime", Get<&T::get_EventTime>}, {4, "UserID", Get<&T::get_UserID>},
        {5, "UserName", Get<&T::get_UserName>},
    };
}

}  // namespace

const TypeInfo& ILoginEventLog() {
    using T = CLoginEventLog;
    static const Members members = Join({
        LoginLogMembers<T>(),
        {
            {30, "SaveTextLog", Method<&T::SaveTextLog>},
            {31, "AdminPrivID", PutOnly<&T::put_AdminPrivID>},
        },
    });
    static const TypeInfo type{"ILoginEventLog", "{6EE48D59-0804-4FED-B7BF-2AF127A7D938}", members};
    return type;
}

const TypeInfo& CLoginEventLog::GetTypeInfo() const {
    return ILoginEventLog();
}

const TypeInfo& ILoginEventLogList() {
    using T = CLoginEventLogList;
    static const Members members = Join({
        EventRowMembers<T>(),
        {
            {6, "NodeID", Get<&T::get_NodeID>},
            {7, "AuthType", Get<&T::get_AuthType>},
            {8, "AuthResult", Get<&T::get_AuthResult>},
            {9, "FunctionNo", Get<&T::get_FunctionNo>},
            {10, "Department", Get<&T::get_Department>},
            {11, "SaveTime", Get<&T::get_SaveTime>},
            {12, "Checked", Get<&T::get_Checked>},
            {13, "NodeName", Get<&T::get_NodeName>},
            {14, "Reserved", Get<&T::get_Reserved>},
        },
    });
    static const TypeInfo type{"ILoginEventLogList", "{DBFCE8BD-780F-4A8A-A571-E909EA9F90F9}", members};
    return type;
}

const TypeInfo& ISystemEventLog() {
    static const TypeInfo type{"ISystemEventLog", "{AAB24522-4A21-4D4C-B08B-5DFF561D7230}",
                               SystemLogMembers<CSystemEventLog>()};
    return type;
}

const TypeInfo& CSystemEventLog::GetTypeInfo() const {
    return ISystemEventLog();
}

const TypeInfo& ISystemEventLogList() {
    using T = CSystemEventLogList;
    static const Members members = Join({
        EventRowMembers<T>(),
        {
            {6, "Source", Get<&T::get_Source>},
            {7, "Category", Get<&T::get_Category>},
            {8, "Action", Get<&T::get_Action>},
            {9, "Result", Get<&T::get_Result>},
        },
    });
    static const TypeInfo type{"ISystemEventLogList", "{F38BD977-CB9A-4721-AEF1-B59A00CDC32A}", members};
    return type;
}

const TypeInfo& ILoginEventLogENT() {
    using T = CLoginEventLogENT;
    static const Members members = Join({
        LoginLogMembers<T>(),
        {
            {30, "ServerID", Get<&T::get_ServerID>},
        },
    });
    static const TypeInfo type{"ILoginEventLogENT", "{22252AE6-C01B-49DC-8D69-76949538A409}", members};
    return type;
}

const TypeInfo& CLoginEventLogENT::GetTypeInfo() const {
    return ILoginEventLogENT();
}

const TypeInfo& ILoginEventLogListENT() {
    using T = CLoginEventLogList;
    static const Members members = Join({
        AllButLast(ILoginEventLogList().members),
        {
            {14, "ServerID", Get<&T::get_ServerID>},
        },
    });
    static const TypeInfo type{"ILoginEventLogListENT", "{B7BB7A0B-91E4-4D5C-AAE7-96466546CFA6}", members};
    return type;
}

const TypeInfo& ISystemEventLogENT() {
    using T = CSystemEventLogENT;
    static const Members members = Join({
        SystemLogMembers<T>(),
        {
            {25, "Source2", Property<&T::get_Source2, &T::put_Source2>},
        },
    });
    static const TypeInfo type{"ISystemEventLogENT", "{92CFBD89-D3D6-4D85-8408-1CBC9BF43950}", members};
    return type;
}

const TypeInfo& CSystemEventLogENT::GetTypeInfo() const {
    return ISystemEventLogENT();
}

const TypeInfo& ISystemEventLogListENT() {
    using T = CSystemEventLogList;
    static const Members members = Join({
        ISystemEventLogList().members,
        {
            {10, "Source2", Get<&T::get_Source2>},
        },
    });
    static const TypeInfo type{"ISystemEventLogListENT", "{72AFBF38-7AA6-4A2F-A58B-CD37F40B233A}", members};
    return type;
}

}  // namespace gk::sdk
