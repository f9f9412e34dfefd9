#pragma once

#include "console/exports/list_export.h"
#include "console/shell/frame/view.h"

namespace gk::console {

/// The exports of the authentication log: its list as the view shows it, the edition's own record file, or the files
/// by day, as the edition and the command choose. `search` is the view's last search, and `rows` its list.
void ExportLoginLog(const Context& context, const ListRows& rows, const SearchSettings& search,
                    const ExportRequest& request, QWidget* parent);

}  // namespace gk::console
