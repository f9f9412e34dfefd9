#include "console/settings/settings_screens.h"

#include "console/settings/option_sheet.h"

namespace gk::console {

void AddSettingsScreens(Screens& screens) {
    screens.settings = [](const Invocation& call, const GKDB_SERVEROPTION& options, int userCount) {
        COptionSheet(call.context, options, userCount, &call.window).exec();
    };
}

}  // namespace gk::console
