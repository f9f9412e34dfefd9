#pragma once

#include <QDialog>

#include "console/shell/context.h"
#include "protocol/terminal_model.h"
#include "ui/edits.h"

namespace gk::console {

/// Sends a terminal into its enrolment menu for a user ID that the server does not hold yet, so that the person can
/// enrol there. The terminal then reports the new user to the server.
class CRegisterUserDlg final : public QDialog {
    Q_OBJECT

public:
    CRegisterUserDlg(const Context& context, NodeId node, QWidget* parent);

    void accept() override;

private:
    /// Whether the server knows no user of the ID. If it does, or cannot tell, the operator has been told.
    bool IsFree(const QString& id);

    const Context& m_context;
    const NodeId m_node;
    ui::CFilteredEdit* m_id;
};

}  // namespace gk::console
