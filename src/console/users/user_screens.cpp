#include "console/users/user_screens.h"

#include "console/users/message_setting_dlg.h"
#include "console/users/register_user_dlg.h"
#include "console/users/user_info_view.h"
#include "console/users/user_timezone_dlg.h"

namespace gk::console {

void AddUserScreens(Screens& screens) {
    screens.AddView<CUserInfoView>(ViewId::Users);
    screens.dialogs[Command::UserTimezone] = [](const Invocation& call) {
        RunUserTimezoneDlg(call.context, call.marked.toString(), &call.window);
    };
    screens.dialogs[Command::RegisterUser] = [](const Invocation& call) {
        CRegisterUserDlg(call.context, call.marked.value<NodeId>(), &call.window).exec();
    };
    screens.dialogs[Command::MessageSetting] = [](const Invocation& call) {
        CMessageSettingDlg(call.context, &call.window).exec();
    };
}

}  // namespace gk::console
