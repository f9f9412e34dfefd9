#include "console/all_screens.h"

#include "console/exports/export_screens.h"
#include "console/logs/log_screens.h"
#include "console/terminals/node_info_view.h"
#include "console/users/user_info_view.h"

namespace gk::console {

Screens AllScreens() {
    Screens screens;
    screens.AddView<CUserInfoView>(ViewId::Users);
    screens.AddView<CNodeInfoView>(ViewId::Terminals);
    AddLogScreens(screens);
    AddExportScreens(screens);
    return screens;
}

}  // namespace gk::console
