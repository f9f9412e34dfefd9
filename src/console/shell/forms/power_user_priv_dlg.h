#pragma once

#include <QDialog>

#include "console/shell/context.h"
#include "console/shell/forms/rights_form.h"

namespace gk::console {

/// Edits the rights of the power users, and stores them in the server at once. A failure is reported and cancels it.
class CPowerUserPrivDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CPowerUserPrivDlg(const Context& context, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

private:
    const Context& m_context;
    CRightsForm* m_rights;
};

}  // namespace gk::console
