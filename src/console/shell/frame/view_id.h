#pragma once

namespace gk::console {

/// What the main window can show, in the order of the navigation tree.
enum class ViewId { Start, Users, Groups, Terminals, LoginLog, SystemLog, Privileges };

constexpr bool IsLog(ViewId view) {
    return view == ViewId::LoginLog || view == ViewId::SystemLog;
}

}  // namespace gk::console
