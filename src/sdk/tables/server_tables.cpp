#include "sdk/ent/server_info.h"
#include "sdk/tables/shared_members.h"

namespace gk::sdk {

const TypeInfo& IServerInfo() {
    using T = CServerInfo;
    static const Members members = Join({
        PageMembers<T>(),
        {
            {4, "ServerCount", Get<&T::get_ServerCount>, kFalseOnFailure},
            {5, "GetServerList", Method<&T::GetServerList>, kFalseOnFailure},
            {6, "ServerID", Property<&T::get_ServerID, &T::put_ServerID>},
            {7, "ServerName", Property<&T::get_ServerName, &T::put_ServerName>},
            {8, "Description", Property<&T::get_Description, &T::put_Description>},
            {9, "IPAddress", Get<&T::get_IPAddress>},
            {10, "Port", Get<&T::get_Port>},
            {11, "Status", Get<&T::get_Status>},
            {12, "RegistDate", Get<&T::get_RegistDate>},
            {13, "Version", Get<&T::get_Version>},
        },
        CountMembers<T>(14),
        {
            {16, "UpdateServerInfo", Method<&T::UpdateServerInfo>},
            {17, "DeleteServerInfo", Method<&T::DeleteServerInfo>, kLastIsOptional},
            {18, "GetServerInfo", Method<&T::GetServerInfo>, kFalseOnFailure},
            {20, "Disconnect", Method<&T::Disconnect>},
            {21, "DisconnectAll", Method<&T::DisconnectAll>},
            {22, "RegisterServerInfo", Method<&T::RegisterServerInfo>},
        },
    });
    static const TypeInfo type{"IServerInfo", "{E39322D7-B4E4-4992-8D34-A499763EE133}", members};
    return type;
}

const TypeInfo& CServerInfo::GetTypeInfo() const {
    return IServerInfo();
}

const TypeInfo& IServerList() {
    using T = CServerList;
    static const Members members = {
        {1, "ListIndex", Get<&T::get_ListIndex>},   {2, "ServerID", Get<&T::get_ServerID>},
        {3, "ServerName", Get<&T::get_ServerName>}, {4, "Description", Get<&T::get_Description>},
        {5, "IPAddress", Get<&T::get_IPAddress>},   {6, "Port", Get<&T::get_Port>},
        {7, "Status", Get<&T::get_Status>},         {8, "Version", Get<&T::get_Version>},
        {9, "RegistDate", Get<&T::get_RegistDate>},
    };
    static const TypeInfo type{"IServerList", "{281034FA-4648-4351-98E3-710BC4D0CB7C}", members};
    return type;
}

}  // namespace gk::sdk
