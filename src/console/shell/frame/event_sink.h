#pragma once

#include <chrono>
#include <map>

#include <QTimer>

#include "console/shell/context.h"
#include "sdk/events.h"
#include "sdk/subscription.h"

namespace gk::console {

/// Takes the server's events to where they are shown: a terminal's status to its row, progress to the dialog that waits
/// for it, and a lost link to the reconnect queue. They can arrive inside a call, so it never asks the server anything
/// at once.
class CPortivaEventSink final : public sdk::CPortivaEvents {
public:
    /// An event tells only the status. The rest of the row is read when the terminal has had this time to settle.
    static constexpr std::chrono::seconds kRowReloadDelay{8};

    explicit CPortivaEventSink(const Context& context);

    void OnReceiveSystemEvent(const sdk::SystemEvent& event) override;
    void OnServerWorking(std::int32_t timeout) override;
    void OnDisconnect() override;
    void OnServerSavingTextLog(const sdk::ExportProgress& progress) override;

private:
    void ShowStatus(const sdk::SystemEvent& event);
    void ArmTimer();
    void ReloadDueRow();

    const Context& m_context;
    std::map<NodeId, TimePoint> m_reloads;
    QTimer m_timer;
    sdk::CSubscription m_subscription;
};

}  // namespace gk::console
