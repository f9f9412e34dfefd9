#include "sdk/automation/type_library.h"

#include "sdk/automation/interfaces.h"
#include "sdk/ent/portiva_ent.h"
#include "sdk/portiva.h"

namespace gk::sdk {
namespace {

template <class TopObject>
std::shared_ptr<CObject> Create(const Environment& environment) {
    return std::make_shared<TopObject>(environment);
}

}  // namespace

const TypeLibrary& GetTypeLibrary() {
    static const CClassFactory::Description portiva{.name = "Portiva",
                                                    .id = "{AE434E75-AEF0-426D-9F81-87D2F3031B25}",
                                                    .defaultInterface = &IPortiva(),
                                                    .defaultEvents = &DIPortivaEvents(),
                                                    .typedEvents = &IPortivaEvents()};
    static const CClassFactory::Description portivaEnt{.name = "PortivaENT",
                                                       .id = "{8CDFC448-1FB9-4A15-A715-0FFD733A552A}",
                                                       .defaultInterface = &IPortivaENT(),
                                                       .defaultEvents = &DIPortivaENTEvents(),
                                                       .typedEvents = &IPortivaENTEvents()};
    static const TypeLibrary library{
        .name = "GKPORTIVALib",
        .id = "{D97B8913-DF67-4085-91B0-C19E3A7D467A}",
        .version = "1.0",
        .helpString = "Halvex's Doorwise - PV SDK v1.13",
        .interfaces = {&DIPortivaEvents(),
                       &DIPortivaENTEvents(),
                       &IUserInfo(),
                       &IUserList(),
                       &IGroupInfo(),
                       &IGroupList(),
                       &INodeInfo(),
                       &INodeList(),
                       &INodeUserList(),
                       &ILoginEventLog(),
                       &ILoginEventLogList(),
                       &ISystemEventLog(),
                       &ISystemEventLogList(),
                       &IPrivInfo(),
                       &IPrivList(),
                       &IMessageInfo(),
                       &IMessageList(),
                       &IServerInfo(),
                       &IApbZoneInfo(),
                       &IApbZoneList(),
                       &IServerList(),
                       &IUserInfoENT(),
                       &IUserListENT(),
                       &IGroupInfoENT(),
                       &IGroupListENT(),
                       &INodeInfoENT(),
                       &INodeListENT(),
                       &ILoginEventLogENT(),
                       &ILoginEventLogListENT(),
                       &ISystemEventLogENT(),
                       &ISystemEventLogListENT(),
                       &INodeUserListENT(),
                       &IPrivInfoENT(),
                       &IPrivListENT(),
                       &IPortiva(),
                       &IPortivaEvents(),
                       &IPortivaENT(),
                       &IPortivaENTEvents()},
        .classes = {CClassFactory(portiva, Create<CPortiva>), CClassFactory(portivaEnt, Create<CPortivaENT>)},
    };
    return library;
}

}  // namespace gk::sdk
