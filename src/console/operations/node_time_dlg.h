#pragma once

#include <QLineEdit>
#include <QTimer>

#include "console/operations/operation_dlg.h"

namespace gk::console {

/// Sets the clocks of the ticked terminals to the server's, and shows the server's time, which it reads once and then
/// advances by the console's own steady clock.
class CNodeTimeDlg final : public COperationDlg {
    Q_OBJECT

public:
    CNodeTimeDlg(const Context& context, QWidget* parent);

    bool Fill() override;

private:
    void ShowServerTime();

    QLineEdit* m_serverTime;
    QTimer m_ticker;
    OleDate m_baseTime;
    std::uint32_t m_baseTick = 0;
};

}  // namespace gk::console
