#pragma once

#include "console/operations/operation_dlg.h"

namespace gk::console {

/// Has the server send its stored timezones and minute table to each ticked terminal whose firmware knows timezones.
/// Initialize lists every connected terminal, whatever its firmware.
class CTimezoneUpdateDlg final : public COperationDlg {
    Q_OBJECT

public:
    CTimezoneUpdateDlg(const Context& context, QWidget* parent);

private:
    ResultCode Update(NodeId node);
};

}  // namespace gk::console
