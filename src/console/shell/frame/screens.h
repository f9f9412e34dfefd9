#pragma once

#include <functional>
#include <map>
#include <memory>

#include "console/shell/frame/command.h"
#include "console/shell/frame/view.h"
#include "protocol/option_records.h"
#include "protocol/terminal_model.h"

namespace gk::console {

/// The screens that the shell opens without knowing them. A command whose screen is missing here is disabled.
struct Screens {
    std::map<ViewId, std::function<std::unique_ptr<CView>(const Context&)>> views;

    /// For the commands that only open a dialog.
    std::map<Command, CommandHandler> dialogs;

    // These commands read, ask or choose something first.
    std::function<void(const Invocation&, const GKDB_SERVEROPTION& options, int userCount)> settings;
    std::function<void(const Invocation&, NodeId node)> synchronizeNode;
    std::function<void(const Invocation&, const QString& path)> exportUserNodes;

    template <class View>
    void AddView(ViewId id) {
        views[id] = [](const Context& context) { return std::make_unique<View>(context); };
    }
};

}  // namespace gk::console
