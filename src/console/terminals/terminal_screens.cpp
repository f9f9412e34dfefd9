#include "console/terminals/terminal_screens.h"

#include "console/terminals/node_info_view.h"

namespace gk::console {

void AddTerminalScreens(Screens& screens) {
    screens.AddView<CNodeInfoView>(ViewId::Terminals);
}

}  // namespace gk::console
