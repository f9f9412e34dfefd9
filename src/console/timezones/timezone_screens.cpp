#include "console/timezones/timezone_screens.h"

#include "console/timezones/node_user_timezones.h"
#include "console/timezones/timezone_setting_dlg.h"

namespace gk::console {

void AddTimezoneScreens(Screens& screens) {
    screens.dialogs[Command::TimezoneSetting] = [](const Invocation& call) {
        CTimezoneSettingDlg(call.context, &call.window).Run();
    };
    screens.dialogs[Command::NodeUserTimezone] = [](const Invocation& call) {
        RunNodeUserTimezoneDlg(call.context, call.marked.toInt(), &call.window);
    };
}

}  // namespace gk::console
