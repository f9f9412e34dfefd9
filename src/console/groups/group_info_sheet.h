#pragma once

#include "console/groups/group_info_view.h"
#include "ui/tree_sheet.h"

namespace gk::console {

class CGroupInfoBasicPage;
class CMembershipPageBase;

/// The properties of one group: its name and description, and its members. It does not open when the group cannot
/// be read.
class CGroupInfoSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    CGroupInfoSheet(const Context& context, std::int32_t group, QWidget* parent);

signals:
    /// At each OK or Apply that has changed the group's name or description.
    void GroupSaved(const gk::console::GroupRow& group);

protected:
    /// The members are sent even when the name and description could not be stored, and the other way round.
    bool SaveAllPages(SaveReason reason) override;

private:
    CGroupInfoBasicPage* m_basicPage;
    CMembershipPageBase* m_userPage;
};

}  // namespace gk::console
