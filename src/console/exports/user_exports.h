#pragma once

#include <QString>

#include "console/shell/context.h"
#include "console/shell/frame/search_settings.h"

namespace gk::console {

/// Every user whom the user view's search selects, not only the rows that it shows, with his whole record from the
/// server. No file is written when no user matches.
void ExportUsers(const Context& context, const SearchSettings& search, const QString& path, QWidget* parent);

/// A line for each user and a column for each terminal, with "Yes" where he is assigned to it.
void ExportUserNodes(const Context& context, const QString& path, QWidget* parent);

}  // namespace gk::console
