#pragma once

#include "console/shell/context.h"
#include "protocol/option_records.h"
#include "ui/client/hand_over.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

class CSetupManagerPage;

/// Sets up a server that has no manager yet. It is accepted when the options are stored and the manager is registered.
class CSetupWizard final : public ui::CWizardSheet {
    Q_OBJECT

public:
    enum class Mode {
        Full,         ///< For a server without users.
        ManagerOnly,  ///< Leaves the options as they are.
    };

    CSetupWizard(const Context& context, Mode mode);

    /// The manager's ID and password, once he is registered.
    const ui::Credentials& Manager() const { return m_manager; }

    void done(int result) override;

private:
    void AddOptionPages();
    bool StoreOptions();

    const Context& m_context;
    Mode m_mode;
    GKDB_SERVEROPTION m_options;  ///< Each page writes its part when it is left.
    CSetupManagerPage* m_managerPage;
    ui::Credentials m_manager;
};

}  // namespace gk::console
