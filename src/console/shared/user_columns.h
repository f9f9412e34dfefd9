#pragma once

#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"
#include "ui/table_model.h"

namespace gk::console {

// The columns that lists of users have in common.

/// What the picture beside a user's ID tells. Lists whose rows carry no expiry date tell the privilege alone.
enum class UserPicture { PrivilegeOrExpiry, Privilege };

/// The ID, masked where the edition wants that, with a picture of his privilege or of his having expired.
ui::Column<UserRow> UserIdColumn(const Context& context, UserPicture picture = UserPicture::PrivilegeOrExpiry);
ui::Column<UserRow> UserNameColumn();

}  // namespace gk::console
