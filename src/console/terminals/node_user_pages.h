#pragma once

#include <functional>

#include "console/shared/membership_page.h"
#include "console/shell/lists/user_list_loader.h"
#include "console/terminals/node_settings.h"

namespace gk::console {

using CNodeUserPage = CMembershipPage<UserRow>;

/// The two lists of a terminal's users, which know each other: a user is on at most one of them, and a user moved from
/// one to the other in one edit keeps his assignment. The registered list is saved first.
struct NodeUserPages {
    CNodeUserPage* registered = nullptr;  ///< The users whom the server authenticates for the terminal.
    CNodeUserPage* stored = nullptr;      ///< Those whom the terminal stores itself, with its masters.

    /// Called before the two are saved: takes the registered list as the operator left it. A refused conversion
    /// reloads that list, and the stored list's job must then still keep the user whom he moved across.
    std::function<void()> beginSave;
};

/// `usable` tells whether the terminal may receive user changes now.
NodeUserPages MakeNodeUserPages(const Context& context, const CNodeSettingsCopy& copy, bool usable);

}  // namespace gk::console
