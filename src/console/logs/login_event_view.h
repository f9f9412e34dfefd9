#pragma once

#include "console/shared/log_view.h"
#include "console/shared/search_dlg.h"

namespace gk::console {

/// One decision at a door, as the list has it.
struct LoginEventRow {
    std::int32_t id = 0;  ///< Its number in the log.
    OleDate time;
    std::string userId;
    QString userName;
    QString department;
    NodeId node = 0;
    QString nodeName;
    std::int32_t authType = 0;
    std::int32_t result = 0;
    std::int32_t functionKey = 0;
    std::int64_t minutes = 0;
};

class CLoginLogSearchDlg final : public CSearchDlg {
    Q_OBJECT

public:
    CLoginLogSearchDlg(const Context& context, QWidget* parent)
        : CSearchDlg(context, ViewId::LoginLog, tr("Authentication Log Search"), parent) {}
};

/// The authentication log: who presented what at which terminal, and what became of it.
class CLoginEventView final : public CLogView<LoginEventRow> {
    Q_OBJECT

public:
    explicit CLoginEventView(const Context& context);

    ViewOperations Operations() override;

protected:
    void Load() override;
};

}  // namespace gk::console
