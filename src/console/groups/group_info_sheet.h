#pragma once

#include "console/groups/group_info_view.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The properties of one group: its name and description, and its members. It does not open when the group cannot
/// be read.
class CGroupInfoSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    CGroupInfoSheet(const Context& context, std::int32_t group, QWidget* parent);

signals:
    /// At each OK or Apply that has changed the group's name or description.
    void GroupSaved(const gk::console::GroupRow& group);
};

}  // namespace gk::console
