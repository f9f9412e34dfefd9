#include "console/logs/log_screens.h"

#include "console/logs/login_event_view.h"

namespace gk::console {

void AddLogScreens(Screens& screens) {
    screens.AddView<CLoginEventView>(ViewId::LoginLog);
}

}  // namespace gk::console
