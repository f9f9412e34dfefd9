#include "console/all_screens.h"

namespace gk::console {

Screens AllScreens() {
    Screens screens;
    return screens;
}

}  // namespace gk::console
