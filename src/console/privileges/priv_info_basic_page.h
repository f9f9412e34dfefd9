#pragma once

#include "console/privileges/privilege_form.h"
#include "console/shell/context.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The name and rights of a stored privilege. Its system mask stays as stored.
class CPrivInfoBasicPage final : public ui::CPropPage {
    Q_OBJECT

public:
    CPrivInfoBasicPage(const Context& context, std::int32_t privilege);

    /// Whether the operator has changed what was loaded or last saved.
    bool HasChanges() const;

signals:
    void Saved();

protected:
    bool Load() override;
    bool Validate() override { return m_form->Validate(m_context.messages); }
    bool Save() override;

private:
    /// What the form would send now.
    GKDB_PRIVINFO Current() const;

    const Context& m_context;
    const std::int32_t m_privilege;
    CPrivilegeForm* m_form;
    /// As the form showed it when it was loaded or saved.
    GKDB_PRIVINFO m_loaded;
    /// No screen changes the system functions.
    std::uint32_t m_storedSystem = 0;
};

}  // namespace gk::console
