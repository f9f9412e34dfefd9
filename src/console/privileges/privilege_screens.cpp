#include "console/privileges/privilege_screens.h"

#include "console/privileges/priv_info_view.h"

namespace gk::console {

void AddPrivilegeScreens(Screens& screens) {
    screens.AddView<CPrivInfoView>(ViewId::Privileges);
}

}  // namespace gk::console
