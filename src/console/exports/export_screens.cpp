#include "console/exports/export_screens.h"

namespace gk::console {

void AddExportScreens(Screens& /*screens*/) {}

}  // namespace gk::console
