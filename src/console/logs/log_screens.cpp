#include "console/logs/log_screens.h"

#include "console/logs/login_event_view.h"
#include "console/logs/sys_event_view.h"

namespace gk::console {

void AddLogScreens(Screens& screens) {
    screens.AddView<CLoginEventView>(ViewId::LoginLog);
    screens.AddView<CSysEventView>(ViewId::SystemLog);
}

}  // namespace gk::console
