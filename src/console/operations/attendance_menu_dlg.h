#pragma once

#include "console/operations/menu_list_group.h"
#include "console/operations/operation_dlg.h"

namespace gk::console {

/// Reads the two menus of one time-and-attendance terminal, lets the operator edit them, and writes both to every
/// ticked terminal. A terminal is done only when both of its menus were written.
class CAttendanceMenuDlg final : public COperationDlg {
    Q_OBJECT

public:
    CAttendanceMenuDlg(const Context& context, QWidget* parent);

    /// With one terminal selected in the terminal view, its menus are shown at once.
    bool Fill() override;

private:
    /// False after a failure, which has been reported: the dialog is to close.
    bool LoadMenus(NodeId node);
    ResultCode WriteMenus(NodeId node);

    CMenuListGroup* m_attendance;
    CMenuListGroup* m_closingTime;
    bool m_ticked = false;  ///< By the click that is under way.
    bool m_edited = false;  ///< The menus differ from those last read.
};

}  // namespace gk::console
