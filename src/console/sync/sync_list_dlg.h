#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "console/sync/pending_entries.h"
#include "sdk/node_info.h"
#include "ui/percent_bar.h"
#include "ui/report_list.h"

namespace gk::console {

/// "Synchronize List (All)": the server's queue of users whose download or removal failed, at every terminal. The
/// ticked entries are retried or dropped; those that succeed leave the list.
class CSyncListDlg final : public QDialog {
    Q_OBJECT

public:
    CSyncListDlg(const Context& context, QWidget* parent);

    /// Loads and runs the dialog, unless the queue cannot be read.
    void Run();

private:
    using Action = ResultCode (sdk::CNodeInfo::*)(NodeId, sdk::TextArgument);

    void OnSynchronize();
    void OnDelete();

    /// Runs the action on each ticked entry, from the last row up, and gives the number that failed.
    int RunOnTicked(Action action, const QString& percentFormat);
    int TickedCount() const;
    void EnableActions();

    const Context& m_context;
    ui::CReportList<PendingRow>* m_list;
    QLabel* m_count;
    QCheckBox* m_selectAll;
    ui::CPercentBar* m_progress;
    QPushButton* m_synchronize;
    QPushButton* m_delete;
};

}  // namespace gk::console
