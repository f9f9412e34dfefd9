#include "console/operations/operation_screens.h"

namespace gk::console {

void AddOperationScreens(Screens& /*screens*/) {}

}  // namespace gk::console
