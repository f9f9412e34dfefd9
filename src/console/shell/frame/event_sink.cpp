#include "console/shell/frame/event_sink.h"

#include <algorithm>

#include "console/shell/frame/views.h"
#include "console/shell/session/reconnect_queue.h"
#include "console/shell/session/server_progress.h"
#include "console/shell/session/server_session.h"
#include "platform/text.h"

namespace gk::console {
namespace {

auto Earliest(const std::map<NodeId, TimePoint>& reloads) {
    return std::ranges::min_element(reloads, {}, [](const auto& reload) { return reload.second; });
}

}  // namespace

CPortivaEventSink::CPortivaEventSink(const Context& context)
    : m_context(context), m_subscription(context.session.Portiva().Advise(*this)) {
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { ReloadDueRow(); });
}

void CPortivaEventSink::OnReceiveSystemEvent(const sdk::SystemEvent& event) {
    const bool isStatus =
        event.category == SystemCategory::Terminal && event.action == SystemAction::TerminalStatusChanged;
    if (!isStatus || !IsValidNodeId(event.source)) return;

    ShowStatus(event);
    if (const std::int32_t firmware = LeadingNumber(event.userId); firmware != 0) {
        emit m_context.progress.FirmwareReported(event.source, firmware);
    }
    m_reloads[event.source] = m_context.clock.Now() + kRowReloadDelay;
    ArmTimer();
}

void CPortivaEventSink::OnServerWorking(std::int32_t timeout) {
    m_context.progress.OnServerWorking(timeout);
}

void CPortivaEventSink::OnDisconnect() {
    m_reloads.clear();
    m_context.reconnects.Request(CReconnectQueue::Cause::ServerClosed);
}

void CPortivaEventSink::OnServerSavingTextLog(const sdk::ExportProgress& progress) {
    m_context.progress.OnServerSavingTextLog(progress);
}

void CPortivaEventSink::ShowStatus(const sdk::SystemEvent& event) {
    ui::CTableModel<NodeRow>* const terminals = m_context.views.Terminals();
    if (!terminals) return;
    const ui::NodeState state{static_cast<NodeStatus>(event.result), static_cast<std::uint32_t>(event.index)};
    if (state.status == NodeStatus::None) {
        terminals->Remove(event.source);
        return;
    }
    const int place = terminals->FindRow(event.source);
    NodeRow row = place < 0 ? NodeRow{.id = event.source} : terminals->At(place);
    row.state = state;
    terminals->Put(std::move(row));
}

void CPortivaEventSink::ArmTimer() {
    if (!m_reloads.empty()) m_timer.start(m_context.clock.BlockingTime(Earliest(m_reloads)->second));
}

void CPortivaEventSink::ReloadDueRow() {
    const auto next = Earliest(m_reloads);
    if (next != m_reloads.end() && next->second <= m_context.clock.Now()) {
        const NodeId node = next->first;
        m_reloads.erase(next);
        if (CView* const view = m_context.views.Find(ViewId::Terminals)) view->ReloadRow(node);
    }
    ArmTimer();
}

}  // namespace gk::console
