#include "console/groups/group_screens.h"

#include "console/groups/group_info_view.h"

namespace gk::console {

void AddGroupScreens(Screens& screens) {
    screens.AddView<CGroupInfoView>(ViewId::Groups);
}

}  // namespace gk::console
