#pragma once

#include "console/groups/group_form.h"
#include "console/shared/chooser_page.h"
#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// The new group's number, name and description.
class CGroupWizardBasicPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    explicit CGroupWizardBasicPage(const Context& context);

    CGroupForm& Form() const { return *m_form; }

    /// Whether the group can be registered under its number. If not, the operator has been told.
    bool ValidateInput();

protected:
    void OnSetActive() override { m_form->FocusId(); }
    bool OnWizardNext() override { return ValidateInput(); }

private:
    const Context& m_context;
    CGroupForm* m_form;
};

/// The users to put into it, of those who are in no group.
class CGroupWizardUserPage final : public CChooserPage<UserRow> {
    Q_OBJECT

public:
    CGroupWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool);
};

/// The users whom a group could take: those in none, of the operator's scope.
std::optional<std::vector<UserRow>> LoadUsersWithoutGroup(const Context& context);

/// The ID and name of each user, the ID masked where the edition wants that.
ui::TableLayout<UserRow> GroupUserColumns(const Context& context);

}  // namespace gk::console
