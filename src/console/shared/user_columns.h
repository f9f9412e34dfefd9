#pragma once

#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"
#include "ui/table_model.h"

namespace gk::console {

// The columns that lists of users have in common.

/// The ID, masked where the edition wants that, with a picture of his privilege or of his having expired.
ui::Column<UserRow> UserIdColumn(const Context& context);
ui::Column<UserRow> UserNameColumn();

}  // namespace gk::console
