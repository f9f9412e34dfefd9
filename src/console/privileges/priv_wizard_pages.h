#pragma once

#include "console/privileges/privilege_form.h"
#include "console/shared/chooser_page.h"
#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// The new privilege's name and rights, under the number that the server proposes.
class CPrivWizardBasicPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    explicit CPrivWizardBasicPage(const Context& context);

    CPrivilegeForm& Form() const { return *m_form; }

    /// Empties the form and asks the server for the next free number.
    void Reset();
    /// Whether the privilege can be registered. If not, the operator has been told.
    bool ValidateInput();

protected:
    void OnSetActive() override { m_form->FocusName(); }
    bool OnWizardNext() override { return ValidateInput(); }

private:
    /// Whether the server has proposed a number. If not, the operator has been told.
    bool ProposeId();

    const Context& m_context;
    CPrivilegeForm* m_form;
};

/// The terminals that its operators are to manage, of those connected.
class CPrivWizardNodePage final : public CChooserPage<NodeRow> {
    Q_OBJECT

public:
    CPrivWizardNodePage(CCandidatePool<NodeRow>& pool);
};

/// The users whom they are to manage, of the ordinary users and visitors. Each time the page comes on show it loads
/// them afresh and starts with none chosen.
class CPrivWizardUserPage final : public CChooserPage<UserRow> {
    Q_OBJECT

public:
    CPrivWizardUserPage(const Context& context, CCandidatePool<UserRow>& pool);

protected:
    void OnSetActive() override;

private:
    CCandidatePool<UserRow>& m_users;
};

/// The terminals that a privilege's scope can take.
std::optional<std::vector<NodeRow>> LoadScopeNodeCandidates(const Context& context);
/// The users that it can take from the operator: from a manager every ordinary user and visitor, from an operator bound
/// to a scope only those of his own.
std::optional<std::vector<UserRow>> LoadScopeUserCandidates(const Context& context);

ui::TableLayout<UserRow> ScopeUserColumns(const Context& context);

}  // namespace gk::console
