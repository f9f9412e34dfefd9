#include "sdk/automation/type_library.h"

#include "sdk/portiva.h"
#include "sdk/tables/interfaces.h"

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
    static const TypeLibrary library{
        .name = "GKPORTIVALib",
        .id = "{D97B8913-DF67-4085-91B0-C19E3A7D467A}",
        .version = "1.0",
        .helpString = "Halvex's Doorwise - PV SDK v1.13",
        .interfaces = {&DIPortivaEvents(), &IUserInfo(),          &IUserList(),       &IGroupInfo(),
                       &IGroupList(),      &INodeInfo(),          &INodeList(),       &INodeUserList(),
                       &ILoginEventLog(),  &ILoginEventLogList(), &ISystemEventLog(), &ISystemEventLogList(),
                       &IPrivInfo(),       &IPrivList(),          &IMessageInfo(),    &IMessageList(),
                       &IApbZoneInfo(),    &IApbZoneList(),       &IPortiva(),        &IPortivaEvents()},
        .classes = {CClassFactory(portiva, Create<CPortiva>)},
    };
    return library;
}

}  // namespace gk::sdk
