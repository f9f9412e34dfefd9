#include "console/users/user_screens.h"

#include "console/users/user_info_view.h"

namespace gk::console {

void AddUserScreens(Screens& screens) {
    screens.AddView<CUserInfoView>(ViewId::Users);
}

}  // namespace gk::console
