#include "console/exports/export_screens.h"

#include "console/exports/user_exports.h"

namespace gk::console {

void AddExportScreens(Screens& screens) {
    screens.exportUserNodes = [](const Invocation& call, const QString& path) {
        ExportUserNodes(call.context, path, &call.window);
    };
}

}  // namespace gk::console
