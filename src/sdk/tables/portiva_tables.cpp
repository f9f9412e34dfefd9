#include <cmath>

#include "sdk/engine/event_source.h"
#include "sdk/ent/portiva_ent.h"
#include "sdk/portiva.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {
namespace {

/// A late-bound caller also names a window. The host does the timing here, so it only must not be null.
template <class T>
ResultCode StartPollForWindow(T& portiva, double window, std::int32_t interval) {
    return portiva.StartGetNodeStatusEx(std::trunc(window) == 0 ? 0 : interval);
}

Members EventMembers() {
    return {
        {kOnReceiveSystemEvent, "OnReceiveSystemEvent"},
        {kOnReceiveLoginEvent, "OnReceiveLoginEvent"},
        {kOnServerWorking, "OnServerWorking"},
        {kOnDisconnect, "OnDisconnect"},
        {kOnServerSavingTextLog, "OnServerSavingTextLog"},
    };
}

/// The host delivers the events here, so the window that a late-bound caller names is not needed.
ResultCode ConnectForWindow(CPortivaENT& portiva, double /*window*/) {
    return portiva.ConnectToSystem();
}

/// An entry has no room for the user that a late-bound caller also names.
ResultCode WriteLogEntry(CPortivaENT& portiva, ServerId server, NodeId node, SystemCategory category,
                         SystemAction action, ResultCode result, std::int32_t /*userNumber*/, TextArgument detail,
                         TextArgument /*userId*/, TextArgument /*userName*/) {
    GKDB_SYSLOGINFOENT entry{
        .source = node, .source2 = server, .category = category, .logaction = action, .result = result};
    detail.StoreIn(entry.detail);
    return portiva.WriteSystemLog(entry);
}

template <class T>
Members OptionMembers(DispId first) {
    return {
        {first, "SiteID", Property<&T::get_SiteID, &T::put_SiteID>},
        {first + 1, "UserIDLen", Property<&T::get_UserIDLen, &T::put_UserIDLen>},
        {first + 2, "FingerCnt", Property<&T::get_FingerCnt, &T::put_FingerCnt>},
        {first + 3, "UseRF", Property<&T::get_UseRF, &T::put_UseRF>},
        {first + 4, "LogAge", Property<&T::get_LogAge, &T::put_LogAge>},
        {first + 5, "SecurityLevel_Verify", Property<&T::get_SecurityLevel_Verify, &T::put_SecurityLevel_Verify>},
        {first + 6, "SecurityLevel_Identify", Property<&T::get_SecurityLevel_Identify, &T::put_SecurityLevel_Identify>},
        {first + 7, "EncType", Property<&T::get_EncType, &T::put_EncType>},
    };
}

template <class T>
Members TimezoneAndPollMembers(DispId first) {
    return {
        {first, "TZCount", Get<&T::get_TZCount>},
        {first + 1, "TZHDCount", Get<&T::get_TZHDCount>},
        {first + 2, "TZTimezoneCode", Get<&T::get_TZTimezoneCode>},
        {first + 3, "TZTimezoneName", Property<&T::get_TZTimezoneName, &T::put_TZTimezoneName>},
        {first + 4, "TZHolidayCode", Property<&T::get_TZHolidayCode, &T::put_TZHolidayCode>},
        {first + 5, "TimeZone", Property<&T::get_TimeZone, &T::put_TimeZone>},
        {first + 6, "TZHDHolidayCode", Get<&T::get_TZHDHolidayCode>},
        {first + 7, "TZHDHolidayName", Property<&T::get_TZHDHolidayName, &T::put_TZHDHolidayName>},
        {first + 8, "Holiday", Property<&T::get_Holiday, &T::put_Holiday>},
        {first + 9, "SLogFilter", Property<&T::get_SLogFilter, &T::put_SLogFilter>},
        {first + 10, "StartGetNodeStatusEx", Method<StartPollForWindow<T>>},
        {first + 11, "StopGetNodeStatusEx", Method<&T::StopGetNodeStatusEx>},
    };
}

}  // namespace

const TypeInfo& IPortiva() {
    using T = CPortiva;
    static const Members members = Join({
        {
            {1, "ErrorCode", Get<&T::get_ErrorCode>},
            {2, "ErrorDescription", Get<&T::get_ErrorDescription>},
            {3, "UserInfo", Get<&T::get_UserInfo>},
            {4, "GroupInfo", Get<&T::get_GroupInfo>},
            {5, "NodeInfo", Get<&T::get_NodeInfo>},
            {6, "LoginEventLog", Get<&T::get_LoginEventLog>},
            {7, "SystemEventLog", Get<&T::get_SystemEventLog>},
            {8, "ServerAddress", Get<&T::get_ServerAddress>},
            {9, "PortNumber", Get<&T::get_PortNumber>},
            {10, "QualifyID", Get<&T::get_QualifyID>},
            {11, "ConnectToServer", Method<&T::ConnectToServer>},
            {12, "Disconnect", Method<&T::Disconnect>},
            {13, "CheckAdmin", Method<&T::CheckAdmin>, kFalseOnFailure},
        },
        OptionMembers<T>(14),
        {
            {22, "UseAutoBackup", Property<&T::get_UseAutoBackup, &T::put_UseAutoBackup>},
            {23, "BackupCycle", Property<&T::get_BackupCycle, &T::put_BackupCycle>},
            {24, "BackupTime", Property<&T::get_BackupTime, &T::put_BackupTime>},
            {25, "BackupPath", Property<&T::get_BackupPath, &T::put_BackupPath>},
            {26, "UseAutoLogText", Property<&T::get_UseAutoLogText, &T::put_UseAutoLogText>},
            {27, "LogTextPath", Property<&T::get_LogTextPath, &T::put_LogTextPath>},
            {28, "GetSystemOption", Method<&T::GetSystemOption>},
            {29, "SetSystemOption", Method<&T::SetSystemOption>},
            {30, "AdminLogin", Get<&T::get_AdminLogin>},
            {31, "NetworkTimeout", Property<&T::get_NetworkTimeout, &T::put_NetworkTimeout>},
            {32, "StartRealtimeEvent", Method<&T::StartRealtimeEvent>},
            {33, "StopRealtimeEvent", Method<&T::StopRealtimeEvent>},
            {34, "Version", Get<&T::get_Version>},
            {35, "EncryptType", Property<&T::get_EncryptType, &T::put_EncryptType>},
            {36, "ManualBackup", Method<&T::ManualBackup>},
            {37, "ChunkSize", Property<&T::get_ChunkSize, &T::put_ChunkSize>},
            {38, "GetTimezone", Method<&T::GetTimezone>},
            {39, "SetTimezone", Method<&T::SetTimezone>},
            {40, "TZVer", Get<&T::get_TZVer>},
        },
        TimezoneAndPollMembers<T>(41),
        {
            {53, "UseAutoLogTextExt", Property<&T::get_UseAutoLogTextExt, &T::put_UseAutoLogTextExt>},
            {54, "IdentifyTimeout", Property<&T::get_IdentifyTimeout, &T::put_IdentifyTimeout>},
            {55, "FPCheckInterval", Property<&T::get_FPCheckInterval, &T::put_FPCheckInterval>},
            {56, "MaxAuthCnt", Property<&T::get_MaxAuthCnt, &T::put_MaxAuthCnt>},
            {57, "nSystemPrivilege", Property<&T::get_nSystemPrivilege, &T::put_nSystemPrivilege>},
            {58, "nUserPrivilege", Property<&T::get_nUserPrivilege, &T::put_nUserPrivilege>},
            {59, "nGroupPrivilege", Property<&T::get_nGroupPrivilege, &T::put_nGroupPrivilege>},
            {60, "nNodePrivilege", Property<&T::get_nNodePrivilege, &T::put_nNodePrivilege>},
            {61, "nLogPrivilege", Property<&T::get_nLogPrivilege, &T::put_nLogPrivilege>},
            {62, "GetUserPrivilege", Method<&T::GetUserPrivilege>},
            {63, "UpdateUserPrivilege", Method<&T::UpdateUserPrivilege>},
            {64, "nApbOpt", Property<&T::get_nApbOpt, &T::put_nApbOpt>},
            {65, "nPrivID", Property<&T::get_nPrivID, &T::put_nPrivID>},
            {66, "PrivName", Property<&T::get_PrivName, &T::put_PrivName>},
            {67, "nLoginPrivID", Get<&T::get_nLoginPrivID>},
            {68, "PrivInfo", Get<&T::get_PrivInfo>},
            {69, "Holiday2", Property<&T::get_Holiday2, &T::put_Holiday2>},
            {70, "TimeZone2", Property<&T::get_TimeZone2, &T::put_TimeZone2>},
            {71, "TZCount2", Get<&T::get_TZCount2>},
            {72, "TZHDCount2", Get<&T::get_TZHDCount2>},
            {73, "TZVer2", Get<&T::get_TZVer2>},
            {74, "TZHolidayCode2", Property<&T::get_TZHolidayCode2, &T::put_TZHolidayCode2>},
            {75, "TZTimezoneCode2", Get<&T::get_TZTimezoneCode2>},
            {76, "TZTimezoneName2", Property<&T::get_TZTimezoneName2, &T::put_TZTimezoneName2>},
            {77, "GetTimezone2", Method<&T::GetTimezone2>},
            {78, "SetTimezone2", Method<&T::SetTimezone2>},
            {79, "ApbZoneInfo", Get<&T::get_ApbZoneInfo>},
            {80, "LoginPrivilege", Get<&T::get_LoginPrivilege>},
            {81, "MessageInfo", Get<&T::get_MessageInfo>},
            {82, "GetTZMinuteSet", Method<&T::GetTZMinuteSet>},
            {83, "SetTZMinuteSet", Method<&T::SetTZMinuteSet>},
            {84, "TZMinSet", Property<&T::get_TZMinSet, &T::put_TZMinSet>},
            {85, "TZMinValue", Property<&T::get_TZMinValue, &T::put_TZMinValue>},
        },
    });
    static const TypeInfo type{"IPortiva", "{07CC2A09-96F3-479A-BF99-BE1516C43050}", members};
    return type;
}

const TypeInfo& CPortiva::GetTypeInfo() const {
    return IPortiva();
}

const TypeInfo& IPortivaEvents() {
    static const TypeInfo type{"IPortivaEvents", "{65A2B153-257A-4765-BB21-BB79C2999154}", EventMembers()};
    return type;
}

const TypeInfo& DIPortivaEvents() {
    static const TypeInfo type{"_DIPortivaEvents", "{64A2B153-257A-4765-BB21-BB79C2999154}", EventMembers(),
                               InterfaceKind::Dispatch};
    return type;
}

const TypeInfo& IPortivaENT() {
    using T = CPortivaENT;
    static const Members members = Join({
        {
            {1, "ServerInfo", Get<&T::get_ServerInfo>},
            {2, "ErrorCode", Get<&T::get_ErrorCode>},
            {3, "ErrorDescription", Get<&T::get_ErrorDescription>},
            {4, "UserInfo", Get<&T::get_UserInfo>},
            {5, "GroupInfo", Get<&T::get_GroupInfo>},
            {6, "NodeInfo", Get<&T::get_NodeInfo>},
            {7, "LoginEventLog", Get<&T::get_LoginEventLog>},
            {8, "SystemEventLog", Get<&T::get_SystemEventLog>},
            {9, "QualifyID", Get<&T::get_QualifyID>},
            {10, "CheckAdmin", Method<&T::CheckAdmin>, kFalseOnFailure},
        },
        OptionMembers<T>(11),
        {
            {19, "GetSystemOption", Method<&T::GetSystemOption>},
            {20, "SetSystemOption", Method<&T::SetSystemOption>},
            {21, "AdminLogin", Get<&T::get_AdminLogin>},
            {22, "NetworkTimeout", Property<&T::get_NetworkTimeout, &T::put_NetworkTimeout>},
            {23, "StartRealtimeEvent", Method<&T::StartRealtimeEvent>},
            {24, "StopRealtimeEvent", Method<&T::StopRealtimeEvent>},
            {25, "Version", Get<&T::get_Version>},
            {26, "EncryptType", Property<&T::get_EncryptType, &T::put_EncryptType>},
            {27, "ChunkSize", Property<&T::get_ChunkSize, &T::put_ChunkSize>},
            {28, "GetTimezone", Method<&T::GetTimezone>},
            {29, "SetTimezone", Method<&T::SetTimezone>},
            {30, "TZVer", Property<&T::get_TZVer, &T::put_TZVer>},
        },
        TimezoneAndPollMembers<T>(31),
        {
            {43, "IdentifyTimeout", Property<&T::get_IdentifyTimeout, &T::put_IdentifyTimeout>},
            {44, "ConnectToServer", Method<&T::ConnectToServer>},
            {45, "Disconnect", Method<&T::Disconnect>},
            {46, "FPCheckInterval", Property<&T::get_FPCheckInterval, &T::put_FPCheckInterval>},
            {47, "ConnectToSystem", Method<ConnectForWindow>},
            {48, "WriteSystemLog", Method<WriteLogEntry>},
            {49, "ExitFlag", Property<&T::get_ExitFlag, &T::put_ExitFlag>},
            {50, "KillServerProcess", Method<&T::KillServerProcess>},
            {51, "Holiday2", Property<&T::get_Holiday2, &T::put_Holiday2>},
            {52, "TimeZone2", Property<&T::get_TimeZone2, &T::put_TimeZone2>},
            {53, "TZCount2", Get<&T::get_TZCount2>},
            {54, "TZHDCount2", Get<&T::get_TZHDCount2>},
            {55, "TZHolidayCode2", Property<&T::get_TZHolidayCode2, &T::put_TZHolidayCode2>},
            {56, "TZVer2", Get<&T::get_TZVer2>},
            {57, "TZTimezoneCode2", Get<&T::get_TZTimezoneCode2>},
            {58, "TZTimezoneName2", Property<&T::get_TZTimezoneName2, &T::put_TZTimezoneName2>},
            {59, "GetTimezone2", Method<&T::GetTimezone2>},
            {60, "SetTimezone2", Method<&T::SetTimezone2>},
            {61, "PrivInfo", Get<&T::get_PrivInfo>},
            {62, "PrivName", Property<&T::get_PrivName, &T::put_PrivName>},
            {63, "nLoginPrivID", Get<&T::get_nLoginPrivID>},
            {64, "nPrivID", Property<&T::get_nPrivID, &T::put_nPrivID>},
            {65, "nUserPrivilege", Property<&T::get_nUserPrivilege, &T::put_nUserPrivilege>},
            {66, "nSystemPrivilege", Property<&T::get_nSystemPrivilege, &T::put_nSystemPrivilege>},
            {67, "nGroupPrivilege", Property<&T::get_nGroupPrivilege, &T::put_nGroupPrivilege>},
            {68, "nNodePrivilege", Property<&T::get_nNodePrivilege, &T::put_nNodePrivilege>},
            {69, "nLogPrivilege", Property<&T::get_nLogPrivilege, &T::put_nLogPrivilege>},
            {70, "GetUserPrivilege", Method<&T::GetUserPrivilege>},
            {71, "UpdateUserPrivilege", Method<&T::UpdateUserPrivilege>},
        },
    });
    static const TypeInfo type{"IPortivaENT", "{7680B708-0B64-4295-9AC0-A72C227F344D}", members};
    return type;
}

const TypeInfo& CPortivaENT::GetTypeInfo() const {
    return IPortivaENT();
}

const TypeInfo& IPortivaENTEvents() {
    static const TypeInfo type{"IPortivaENTEvents", "{5BFC8097-B916-478C-863C-34CC2CC2A022}",
                               AllButLast(EventMembers())};
    return type;
}

const TypeInfo& DIPortivaENTEvents() {
    static const TypeInfo type{"_DIPortivaENTEvents", "{5BFD8097-B916-478C-863C-34CC2CC2A022}",
                               IPortivaENTEvents().members, InterfaceKind::Dispatch};
    return type;
}

}  // namespace gk::sdk
