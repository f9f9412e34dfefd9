#pragma once

#include "sdk/automation/type_info.h"

// The member table of every interface. Ids, names and order are published: they never change. They are declared
// here, where the layout of a row can name its interface, and defined in sdk/tables beside the members they bind.

namespace gk::sdk {

const TypeInfo& IPortiva();
const TypeInfo& IPortivaEvents();
const TypeInfo& DIPortivaEvents();
const TypeInfo& IUserInfo();
const TypeInfo& IUserList();
const TypeInfo& IGroupInfo();
const TypeInfo& IGroupList();
const TypeInfo& INodeInfo();
const TypeInfo& INodeList();
const TypeInfo& INodeUserList();
const TypeInfo& ILoginEventLog();
const TypeInfo& ILoginEventLogList();
const TypeInfo& ISystemEventLog();
const TypeInfo& ISystemEventLogList();
const TypeInfo& IPrivInfo();
const TypeInfo& IPrivList();
const TypeInfo& IMessageInfo();
const TypeInfo& IMessageList();
const TypeInfo& IApbZoneInfo();
const TypeInfo& IApbZoneList();

// Those of a multi-server installation.
const TypeInfo& DIPortivaENTEvents();
const TypeInfo& IServerInfo();
const TypeInfo& IServerList();
const TypeInfo& IUserInfoENT();
const TypeInfo& IUserListENT();
const TypeInfo& IGroupInfoENT();
const TypeInfo& IGroupListENT();
const TypeInfo& INodeInfoENT();
const TypeInfo& INodeListENT();
const TypeInfo& ILoginEventLogENT();
const TypeInfo& ILoginEventLogListENT();
const TypeInfo& ISystemEventLogENT();
const TypeInfo& ISystemEventLogListENT();
const TypeInfo& INodeUserListENT();
const TypeInfo& IPrivInfoENT();
const TypeInfo& IPrivListENT();
const TypeInfo& IPortivaENT();
const TypeInfo& IPortivaENTEvents();

}  // namespace gk::sdk
