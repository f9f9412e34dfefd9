#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "console/sync/pending_entries.h"
#include "console/sync/user_lists.h"
#include "ui/report_list.h"

namespace gk::console {

/// "Synchronize": how one terminal's users, its queued entries and its timezones differ from the server's. The users
/// that one side lacks are selected; Synchronize sends the selected users and every queued entry, and the server's
/// timezones when they differ, and then reads everything again.
class CSyncDlg final : public QDialog {
    Q_OBJECT

public:
    CSyncDlg(const Context& context, NodeId node, QWidget* parent);

    /// Loads and runs the dialog, unless a list cannot be fetched.
    void Run();

private:
    /// False when a list could not be fetched, which has been reported.
    bool Load();
    void OnSynchronize();
    void OnDetail();
    void OnAllSyncList();
    void EnableSynchronize();
    /// The height of the form on show.
    void Resize();

    /// Sends every queued entry again, counting into the tally. False when the queue could not be read.
    bool SynchronizePending(SyncTally& tally, int done);
    void ResendTimezones();
    void ShowTally(const SyncTally& tally);

    const Context& m_context;
    const NodeId m_node;
    /// The last load found a difference of users, queue, counts or timezone versions.
    bool m_differs = false;
    int m_pendingCount = 0;
    int m_width = 0;

    QCheckBox* m_userCountError;
    QCheckBox* m_syncError;
    QCheckBox* m_mismatchTimezone;
    QLineEdit* m_serverCount;
    QLineEdit* m_terminalCount;
    QLineEdit* m_serverVersion;
    QLineEdit* m_terminalVersion;
    QLineEdit* m_pendingText;
    QLineEdit* m_failCount;
    QLineEdit* m_successCount;
    QProgressBar* m_progress;
    QPushButton* m_synchronize;
    QPushButton* m_close;
    QPushButton* m_detail;
    QWidget* m_details;
    ui::CReportList<PendingRow>* m_pending;
    ui::CReportList<SyncUserRow>* m_server;
    ui::CReportList<SyncUserRow>* m_terminal;
};

}  // namespace gk::console
