#pragma once

#include "console/shared/log_view.h"
#include "console/shared/search_dlg.h"

namespace gk::console {

/// One entry of the system log, as the list has it.
struct SysEventRow {
    std::int32_t id = 0;  ///< Its number in the log.
    OleDate time;
    SystemCategory category = SystemCategory::All;
    std::string userId;
    QString userName;
    std::int32_t source = 0;  ///< The terminal that it concerns; 0 for the consoles and the server.
    SystemAction action = SystemAction::None;
    ResultCode result = kOk;
};

/// Chooses the category, the result and the days. It has no keyword.
class CSysLogSearchDlg final : public CSearchDlg {
    Q_OBJECT

public:
    CSysLogSearchDlg(const Context& context, QWidget* parent)
        : CSearchDlg(context, ViewId::SystemLog, tr("System Log Search"), parent) {}
};

/// What operators, terminals and the server did, as the server logged it.
class CSysEventView final : public CLogView<SysEventRow> {
    Q_OBJECT

public:
    explicit CSysEventView(const Context& context);

    ViewOperations Operations() override;

protected:
    void Load() override;
};

}  // namespace gk::console
