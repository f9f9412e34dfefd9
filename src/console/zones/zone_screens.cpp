#include "console/zones/zone_screens.h"

#include "console/zones/apb_zone_setting_dlg.h"

namespace gk::console {

void AddZoneScreens(Screens& screens) {
    screens.dialogs[Command::ApbSetting] = [](const Invocation& call) {
        CApbZoneSettingDlg dialog(call.context, &call.window);
        dialog.exec();
    };
}

}  // namespace gk::console
