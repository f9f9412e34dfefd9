#pragma once

#include <optional>
#include <span>

#include "console/shell/frame/screens.h"
#include "protocol/access_rights.h"
#include "ui/client/node_status.h"

namespace gk::console {

/// What the enabling rules look at.
struct CommandState {
    const Context& context;
    const Screens& screens;
    bool loggedIn = false;
    bool superManager = false;

    // Of the view on show
    ViewId view = ViewId::Start;
    ViewOperations operations;
    bool idle = false;  ///< It has a list, which is not being loaded.
    int selected = 0;
    std::vector<ui::NodeState> terminals;  ///< The selected ones.

    static CommandState Take(const Context& context, const Screens& screens);
};

struct CommandSpec {
    using Rule = bool (*)(const CommandState&);

    Command command = Command::Separator;
    const char* text = nullptr;
    const char* icon = nullptr;  ///< In the theme.
    Rule enabled = nullptr;

    /// Without one, the command is one of `Screens::dialogs`.
    void (*handler)(const Invocation&) = nullptr;

    /// What the operator needs in the terminal area. Enroll and Delete check the area of the view themselves.
    std::optional<Right> right;

    Rule shown = nullptr;  ///< Always, unless given.
    const char* key = nullptr;

    /// The view that it switches to, which also gives it its icon and its rule.
    std::optional<ViewId> view;
};

std::span<const CommandSpec> CommandTable();

}  // namespace gk::console
