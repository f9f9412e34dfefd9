#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "console/sync/user_lists.h"
#include "ui/percent_bar.h"
#include "ui/report_list.h"

namespace gk::console {

/// "User List Comparision": the users that the server has one terminal store beside those that the terminal reports.
/// Each user on one side only is ticked; Synchronize brings the ticked users into line one by one and compares again.
class CUserListCompareDlg final : public QDialog {
    Q_OBJECT

public:
    CUserListCompareDlg(const Context& context, NodeId node, QWidget* parent);

    /// Compares and runs the dialog, unless a list cannot be fetched.
    void Run();

private:
    /// False when a list could not be fetched, which has been reported.
    bool Compare();
    void OnSynchronize();
    void EnableSynchronize();

    const Context& m_context;
    const NodeId m_node;
    ui::CReportList<SyncUserRow>* m_server;
    ui::CReportList<SyncUserRow>* m_terminal;
    QLabel* m_serverCount;
    QLabel* m_terminalCount;
    ui::CPercentBar* m_progress;
    QPushButton* m_synchronize;
};

}  // namespace gk::console
