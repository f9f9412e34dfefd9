#include "console/all_screens.h"

#include "console/exports/export_screens.h"
#include "console/groups/group_screens.h"
#include "console/logs/log_screens.h"
#include "console/operations/operation_screens.h"
#include "console/privileges/privilege_screens.h"
#include "console/settings/settings_screens.h"
#include "console/sync/sync_screens.h"
#include "console/terminals/terminal_screens.h"
#include "console/timezones/timezone_screens.h"
#include "console/users/user_screens.h"
#include "console/zones/zone_screens.h"

namespace gk::console {

Screens AllScreens() {
    Screens screens;
    AddTerminalScreens(screens);
    AddOperationScreens(screens);
    AddTimezoneScreens(screens);
    AddZoneScreens(screens);
    AddSyncScreens(screens);
    AddUserScreens(screens);
    AddGroupScreens(screens);
    AddPrivilegeScreens(screens);
    AddLogScreens(screens);
    AddExportScreens(screens);
    AddSettingsScreens(screens);
    return screens;
}

}  // namespace gk::console
