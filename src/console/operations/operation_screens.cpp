#include "console/operations/operation_screens.h"

#include "console/operations/attendance_menu_dlg.h"
#include "console/operations/door_control_dlg.h"
#include "console/operations/firmware_update_dlg.h"
#include "console/operations/fp_device_setting_dlg.h"
#include "console/operations/logo_download_dlg.h"
#include "console/operations/node_option_dlg.h"
#include "console/operations/node_time_dlg.h"
#include "console/operations/timezone_update_dlg.h"

namespace gk::console {
namespace {

/// Opens the dialog once its list has been filled; a list that cannot be filled has been reported.
template <class Dialog>
CommandHandler OpenWhenFilled() {
    return [](const Invocation& call) {
        Dialog dialog(call.context, &call.window);
        if (dialog.Fill()) dialog.exec();
    };
}

}  // namespace

void AddOperationScreens(Screens& screens) {
    screens.dialogs[Command::DoorControl] = OpenWhenFilled<CDoorControlDlg>();
    screens.dialogs[Command::NodeTime] = OpenWhenFilled<CNodeTimeDlg>();
    screens.dialogs[Command::NodeFirmware] = OpenWhenFilled<CFirmwareUpdateDlg>();
    screens.dialogs[Command::NodeLogo] = OpenWhenFilled<CLogoDownloadDlg>();
    screens.dialogs[Command::TAMenu] = OpenWhenFilled<CAttendanceMenuDlg>();
    screens.dialogs[Command::NodeOption] = OpenWhenFilled<CNodeOptionDlg>();
    screens.dialogs[Command::NodeDevice] = OpenWhenFilled<CFPDeviceSettingDlg>();
    screens.dialogs[Command::TimezoneUpdate] = OpenWhenFilled<CTimezoneUpdateDlg>();
}

}  // namespace gk::console
