#pragma once

#include <memory>

#include "console/groups/group_form.h"
#include "console/groups/group_info_view.h"
#include "console/shell/context.h"
#include "ui/tree_sheet.h"

namespace gk::sdk {
class CGroupInfo;
}

namespace gk::console {

/// The name and description of a stored group, which go to the server directly.
class CGroupInfoBasicPage final : public ui::CPropPage {
    Q_OBJECT

public:
    CGroupInfoBasicPage(const Context& context, std::int32_t group);

signals:
    void Saved(const gk::console::GroupRow& group);

protected:
    bool Load() override;
    bool Validate() override { return m_form->Validate(m_context.messages); }
    bool Save() override;

private:
    const Context& m_context;
    const std::int32_t m_group;
    CGroupForm* m_form;
    bool m_modified = false;
};

}  // namespace gk::console
