#pragma once

#include "console/operations/operation_dlg.h"
#include "protocol/terminal_records.h"

namespace gk::console {

/// Opens or closes the doors of the ticked terminals by force, after the operator has confirmed it. A terminal whose
/// timezone forbids it says so in its row.
class CDoorControlDlg final : public COperationDlg {
    Q_OBJECT

public:
    CDoorControlDlg(const Context& context, QWidget* parent);

private:
    void Control(GateCommand command, const QString& question);
};

}  // namespace gk::console
