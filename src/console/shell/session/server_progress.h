#pragma once

#include <optional>

#include <QLabel>
#include <QProgressBar>

#include "sdk/events.h"
#include "sdk/subscription.h"

namespace gk::console {

/// A long call whose progress the server announces, and the widgets that show it. A widget that the job does not use
/// may be left out.
struct ServerProgress {
    enum class Job { DeleteGroups, SynchronizeTerminal, UpdateFirmware };

    Job job = Job::DeleteGroups;
    /// The notices are counted only when it is not 0. A synchronisation needs the terminal's time-out in seconds, from
    /// which the server makes its notices.
    int stepLimit = 0;
    int range = 0;  ///< Where the bar ends while the server only says that it is still working.
    int done = 0;
    int total = 0;
    QString statusText;
    QProgressBar* bar = nullptr;
    QLabel* status = nullptr;
    QLabel* count = nullptr;
};

/// Turns the server's notices into progress on the screen. They arrive inside the call, while the event loop stands
/// still, so the widgets are painted at once. A binding lasts as long as the subscription that it returns.
class CServerProgress final : public QObject {
    Q_OBJECT

public:
    sdk::CSubscription Bind(const ServerProgress& progress);

    /// For the server's export of the access log.
    sdk::CSubscription BindTextLog(QProgressBar& bar, QLabel& count);

    void OnServerWorking(std::int32_t notice);
    void OnServerSavingTextLog(const sdk::ExportProgress& progress);

signals:
    /// A terminal has come up with this firmware; 1023 is version 1.023.
    void FirmwareReported(gk::NodeId node, std::int32_t version);

private:
    static void ShowSynchronization(ServerProgress& job, std::int32_t notice);
    void ShowFirmwareUpdate(ServerProgress& job, std::int32_t notice);
    static bool CountItem(ServerProgress& job);
    static void Step(const ServerProgress& job);

    std::optional<ServerProgress> m_job;
    int m_step = 1;
    QProgressBar* m_textLogBar = nullptr;
    QLabel* m_textLogCount = nullptr;
};

}  // namespace gk::console
