#include "console/operations/node_time_dlg.h"

#include <QFormLayout>
#include <QGroupBox>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr std::chrono::milliseconds kTick{1000};
constexpr int kTimeCharacters = 24;
/// Answers with the server's own clock.
constexpr NodeId kServerNode = 0;

}  // namespace

CNodeTimeDlg::CNodeTimeDlg(const Context& context, QWidget* parent)
    : COperationDlg(
          context,
          {.title = tr("Time Settings"),
           .runner = {.layout = NodeLayout::Operation, .initializeLayout = NodeLayout::Operation, .progress = true}},
          parent),
      m_serverTime(ui::MakeUnfocusedField()),
      m_baseTime(context.clock.LocalNow()) {
    // Not even a click gets into it.
    m_serverTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_serverTime->setMinimumWidth(m_serverTime->fontMetrics().averageCharWidth() * kTimeCharacters);

    auto* group = new QGroupBox(tr("Time"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Current server time: "), m_serverTime);
    AddFields(group, true);

    SetOperation([&context](NodeId node) {
        // Day zero has the server set the terminal to its own clock.
        return context.session.Portiva().get_NodeInfo()->SetNodeCurrentTime(node, OleDate());
    });
    connect(&m_ticker, &QTimer::timeout, this, &CNodeTimeDlg::ShowServerTime);
    ShowServerTime();
}

bool CNodeTimeDlg::Fill() {
    if (!COperationDlg::Fill()) return false;
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    const ResultCode code = info->GetNodeCurrentTime(kServerNode);
    if (code != kOk) {
        m_context.errors.ShowError(tr("Failed to retrieve time settings from terminal."), code);
        return true;
    }
    m_baseTime = info->get_CurrentTime();
    m_baseTick = m_context.clock.TickCount();
    ShowServerTime();
    m_ticker.start(kTick);
    return true;
}

void CNodeTimeDlg::ShowServerTime() {
    // Counted from the moment of reading, so that a late timer does not make it fall behind.
    const std::chrono::seconds elapsed{(m_context.clock.TickCount() - m_baseTick) / 1000};
    const OleDate shown = m_ticker.isActive() ? m_baseTime + elapsed : m_baseTime;
    m_serverTime->setText(ui::FormatDateTime(shown, m_context.edition));
}

}  // namespace gk::console
