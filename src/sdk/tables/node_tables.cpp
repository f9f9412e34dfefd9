#include "sdk/ent/twins.h"
#include "sdk/node_info.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {
namespace {

/// The members that do not depend on how many servers there are.
template <class T>
Members NodeMembers() {
    return Join({
        PageMembers<T>(),
        {
            {4, "NodeCount", Get<&T::get_NodeCount>, kFalseOnFailure},
        },
        QueryMembers<T>(5),
        {
            {10, "GetNodeList", Method<&T::GetNodeList>, kFalseOnFailure},
            {11, "NodeID", Property<&T::get_NodeID, &T::put_NodeID>},
            {12, "NodeName", Property<&T::get_NodeName, &T::put_NodeName>},
            {13, "IPAddress", Get<&T::get_IPAddress>},
            {14, "NodeStatus", Property<&T::get_NodeStatus, &T::put_NodeStatus>},
            {15, "Description", Property<&T::get_Description, &T::put_Description>},
            {16, "RegistDate", Get<&T::get_RegistDate>},
            {17, "FirmwareVersion", Get<&T::get_FirmwareVersion>},
            {18, "Gain", Property<&T::get_Gain, &T::put_Gain>},
            {19, "Brightness", Property<&T::get_Brightness, &T::put_Brightness>},
            {20, "Contrast", Property<&T::get_Contrast, &T::put_Contrast>},
            {21, "VerifySecurityLevel", Property<&T::get_VerifySecurityLevel, &T::put_VerifySecurityLevel>},
            {22, "IdentifySecurityLevel", Property<&T::get_IdentifySecurityLevel, &T::put_IdentifySecurityLevel>},
            {23, "CaptureTimeout", Property<&T::get_CaptureTimeout, &T::put_CaptureTimeout>},
            {24, "Latent", Property<&T::get_Latent, &T::put_Latent>},
            {25, "Language", Property<&T::get_Language, &T::put_Language>},
            {26, "UseVoice", Property<&T::get_UseVoice, &T::put_UseVoice>},
            {27, "UseBeep", Property<&T::get_UseBeep, &T::put_UseBeep>},
            {28, "DoorOpenTime", Property<&T::get_DoorOpenTime, &T::put_DoorOpenTime>},
            {29, "DoorOpenWarningTime", Property<&T::get_DoorOpenWarningTime, &T::put_DoorOpenWarningTime>},
            {30, "EncType", Property<&T::get_EncType, &T::put_EncType>},
            {31, "UseLog", Property<&T::get_UseLog, &T::put_UseLog>},
            {32, "UseRF", Property<&T::get_UseRF, &T::put_UseRF>},
            {33, "UseWiegand", Property<&T::get_UseWiegand, &T::put_UseWiegand>},
            {34, "UseFunction", Property<&T::get_UseFunction, &T::put_UseFunction>},
            {35, "TerminalMode", Property<&T::get_TerminalMode, &T::put_TerminalMode>},
            {36, "DaysAllowed", Property<&T::get_DaysAllowed, &T::put_DaysAllowed>},
            {37, "TimeAllowedFrom", Property<&T::get_TimeAllowedFrom, &T::put_TimeAllowedFrom>},
            {38, "TimeAllowedTo", Property<&T::get_TimeAllowedTo, &T::put_TimeAllowedTo>},
            {39, "NetworkTimeout", Property<&T::get_NetworkTimeout, &T::put_NetworkTimeout>},
            {40, "CurrentTime", Get<&T::get_CurrentTime>},
            {41, "ImageWidth", Get<&T::get_ImageWidth>},
            {42, "ImageHeight", Get<&T::get_ImageHeight>},
        },
        CountMembers<T>(43),
        {
            {45, "NodeUserCount", Get<&T::get_NodeUserCount>, kFalseOnFailure},
            {46, "GetNodeUserList", Method<&T::GetNodeUserList>, {.lastIsOptional = true, .falseOnFailure = true}},
            {47, "AddUserToNode", Method<&T::AddUserToNode>},
            {48, "RemoveUserFromNode", Method<&T::RemoveUserFromNode>},
            {49, "RegisterNodeInfo", Method<&T::RegisterNodeInfo>},
            {50, "UpdateNodeInfo", Method<&T::UpdateNodeInfo>},
            {51, "DeleteNodeInfo", Method<&T::DeleteNodeInfo>, kLastIsOptional},
            {52, "GetNodeInfo", Method<&T::GetNodeInfo>},
            {53, "SetNodeCurrentTime", Method<&T::SetNodeCurrentTime>},
            {54, "GetNodeCurrentTime", Method<&T::GetNodeCurrentTime>},
            {55, "FormatNode", Method<&T::FormatNode>},
            {56, "DeleteAllUserInfo", Method<&T::DeleteAllUserInfo>},
            {57, "SynchronizeDatabase", Method<&T::SynchronizeDatabase>},
            {58, "SetMaster", Method<&T::SetMaster>},
            {59, "CaptureFPImage", Method<&T::CaptureFPImage>},
            {60, "UploadFirmwareToServer", Method<&T::UploadFirmwareToServer>},
            {61, "UpdateFirmwareToNode", Method<&T::UpdateFirmwareToNode>},
            {62, "EndUpdateFirmware", Method<&T::EndUpdateFirmware>},
            {63, "SetNodeLogo", Method<&T::SetNodeLogo>},
            {64, "GetNodeLogo", Method<&T::GetNodeLogo>},
            {65, "SynchronizeUserInfo", Method<&T::SynchronizeUserInfo>, kFalseOnFailure},
            {66, "DeleteSyncInfo", Method<&T::DeleteSyncInfo>, kFalseOnFailure},
            {67, "DisconnectNode", Method<&T::DisconnectNode>},
            {68, "ControlGate", Method<&T::ControlGate>},
            {69, "SetTimezone", Method<&T::SetTimezone>},
            {70, "GetTimezone", Method<&T::GetTimezone>},
            {71, "NodeStatusExt", Get<&T::get_NodeStatusExt>},
            {72, "TimezoneCode", Property<&T::get_TimezoneCode, &T::put_TimezoneCode>},
            {73, "FwMinorVersion", Get<&T::get_FwMinorVersion>},
            {74, "IdentifyTimeout", Property<&T::get_IdentifyTimeout, &T::put_IdentifyTimeout>},
            {75, "AddUserToNode2", Method<&T::AddUserToNode2>},
            {76, "UpdateNodeUser", Method<&T::UpdateNodeUser>},
        },
    });
}

/// Likewise, of a row.
template <class T>
Members NodeRowMembers() {
    return {
        {1, "ListIndex", Cell<&T::get_ListIndex, Column::ListIndex>},
        {2, "NodeID", Cell<&T::get_NodeID, Column::NodeID>},
        {3, "NodeName", Cell<&T::get_NodeName, Column::NodeName>},
        {4, "UserID", Cell<&T::get_UserID, Column::UserID>},
        {5, "IPAddress", Cell<&T::get_IPAddress, Column::IPAddress>},
        {6, "NodeStatus", Cell<&T::get_NodeStatus, Column::NodeStatus>},
        {7, "Master", Cell<&T::get_Master, Column::Master>},
        {8, "Description", Cell<&T::get_Description, Column::Description>},
        {9, "EventTime", Cell<&T::get_EventTime, Column::EventTime>},
        {10, "FirmwareVersion", Cell<&T::get_FirmwareVersion, Column::FirmwareVersion>},
        {11, "NodeStatusExt", Cell<&T::get_NodeStatusExt, Column::NodeStatusExt>},
        {12, "FwMinorVersion", Cell<&T::get_FwMinorVersion, Column::FwMinorVersion>},
    };
}

}  // namespace

const TypeInfo& INodeInfo() {
    using T = CNodeInfo;
    static const Members members = Join({
        NodeMembers<T>(),
        {
            {77, "ControlGate2", Method<&T::ControlGate2>},
            {78, "UpdateAPBValue", Method<&T::UpdateAPBValue>},
            {79, "nPrivID", Property<&T::get_nPrivID, &T::put_nPrivID>},
            {80, "GetTimezone2", Method<&T::GetTimezone2>},
            {81, "SetTimezone2", Method<&T::SetTimezone2>},
            {82, "UseTimezone", Property<&T::get_UseTimezone, &T::put_UseTimezone>},
            {83, "UseServerAuthentication", Property<&T::get_UseServerAuthentication, &T::put_UseServerAuthentication>},
            {84, "ShortIDLen", Property<&T::get_ShortIDLen, &T::put_ShortIDLen>},
            {85, "HardwareID", Get<&T::get_HardwareID>},
            {86, "SetCustomMenu2", Method<&T::SetCustomMenu2>, kFalseOnFailure},
            {87, "GetCustomMenu2", Method<&T::GetCustomMenu2>, kFalseOnFailure},
            {88, "GetCustomMenuCnt2", Method<&T::GetCustomMenuCnt2>, kFalseOnFailure},
            {89, "UserTimezoneCode", kNoValue},
            {90, "EntrymenuEnrolluser", Method<&T::EntrymenuEnrolluser>},
        },
    });
    static const TypeInfo type{"INodeInfo", "{D90E69E8-FFF2-4CE9-A3C5-13F87A12B425}", members};
    return type;
}

const TypeInfo& CNodeInfo::GetTypeInfo() const {
    return INodeInfo();
}

const TypeInfo& INodeList() {
    using T = CNodeList;
    static const Members members = Join({
        NodeRowMembers<T>(),
        {
            {13, "Reserve", Cell<&T::get_Reserve, Column::Reserve>},
            {14, "ApbValue", Cell<&T::get_ApbValue, Column::ApbValue>},
            {15, "ApbValue2", Cell<&T::get_ApbValue2, Column::ApbValue2>},
            {16, "HardwareID", Cell<&T::get_HardwareID, Column::HardwareID>},
            {17, "UserTimezoneCode", Cell<&T::get_UserTimezoneCode, Column::LinkTimezoneCode>},
            {18, "NodeStatusExtCard", Cell<&T::get_NodeStatusExtCard, Column::NodeStatusExt>},
        },
    });
    static const TypeInfo type{"INodeList", "{1D85F710-7D4E-443D-8A4E-77CB5B09135F}", members};
    return type;
}

const TypeInfo& INodeUserList() {
    using T = CNodeUserList;
    static const Members members = {
        {1, "UserID", Get<&T::get_UserID>},
        {2, "GroupID", Get<&T::get_GroupID>},
        {3, "Master", Get<&T::get_Master>},
        {4, "AuthType", Get<&T::get_AuthType>},
    };
    static const TypeInfo type{"INodeUserList", "{E23E3598-36B1-4537-BC54-17984454ADE0}", members};
    return type;
}

const TypeInfo& INodeInfoENT() {
    using T = CNodeInfoENT;
    static const Members members = Join({
        NodeMembers<T>(),
        {
            {77, "ServerID", Property<&T::get_ServerID, &T::put_ServerID>},
            {78, "SearchKeywordENT", Property<&T::get_SearchKeywordENT, &T::put_SearchKeywordENT>},
            {79, "GetTimezone2", Method<&T::GetTimezone2>},
            {80, "SetTimezone2", Method<&T::SetTimezone2>},
            {81, "nPrivID", Property<&T::get_nPrivID, &T::put_nPrivID>},
        },
    });
    static const TypeInfo type{"INodeInfoENT", "{5F1C1B36-E679-47C4-95DC-ECC122504577}", members};
    return type;
}

const TypeInfo& CNodeInfoENT::GetTypeInfo() const {
    return INodeInfoENT();
}

const TypeInfo& INodeListENT() {
    using T = CNodeList;
    static const Members members = Join({
        NodeRowMembers<T>(),
        {
            {13, "ServerID", Cell<&T::get_ServerID, Column::ServerID>},
        },
    });
    static const TypeInfo type{"INodeListENT", "{4DF56E13-09A6-42A9-9914-010ADA24078C}", members};
    return type;
}

const TypeInfo& INodeUserListENT() {
    static const TypeInfo type{"INodeUserListENT", "{2F0DB9E5-B41F-4B06-83B1-0F1348281346}", INodeUserList().members};
    return type;
}

}  // namespace gk::sdk
