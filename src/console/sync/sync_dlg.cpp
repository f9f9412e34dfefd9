#include "console/sync/sync_dlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "console/shell/lists/server_reads.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "console/sync/sync_list_dlg.h"
#include "console/sync/sync_user_columns.h"
#include "protocol/node_flags.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

/// A terminal that has never been given timezones reports this version.
constexpr std::uint32_t kNoVersion = static_cast<std::uint32_t>(-1);

/// The dialog stands near the top of its parent, centred a little to the left of its middle, and is as high as its
/// form needs: the counts alone, or the lists too.
constexpr int kLeftOfParentMiddle = 300;
constexpr int kBelowParentTop = 10;
constexpr int kCompactHeight = 240;
constexpr int kExpandedHeight = 640;

QLineEdit* MakeValue() {
    return ui::MakeShownField("0");
}

/// A box that only shows a fact: the operator cannot change it.
QCheckBox* MakeIndicator(const QString& text) {
    auto* box = new QCheckBox(text);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

std::uint32_t LoadVersion(const Context& context, NodeId node) {
    return context.timezones.LoadTimezones(node) == kOk ? context.timezones.Set().version : 0;
}

}  // namespace

CSyncDlg::CSyncDlg(const Context& context, NodeId node, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_node(node),
      m_userCountError(MakeIndicator(tr("User Count Error"))),
      m_syncError(MakeIndicator(tr("Synchronize Error"))),
      m_mismatchTimezone(MakeIndicator(tr("Mismatch Timezone"))),
      m_serverCount(MakeValue()),
      m_terminalCount(MakeValue()),
      m_serverVersion(MakeValue()),
      m_terminalVersion(MakeValue()),
      m_pendingText(MakeValue()),
      m_failCount(MakeValue()),
      m_successCount(MakeValue()),
      m_progress(new QProgressBar),
      m_synchronize(new QPushButton(tr("Synchronize"))),
      m_close(new QPushButton(tr("Cancel"))),
      m_detail(new QPushButton(tr("&Detail..."))),
      m_details(new QWidget),
      m_pending(new ui::CReportList<PendingRow>(PendingColumns(context.edition, false))),
      m_server(new ui::CReportList<SyncUserRow>(SyncUserColumns(tr("Server users"), false, true))),
      m_terminal(new ui::CReportList<SyncUserRow>(SyncUserColumns(tr("Terminal users"), false, true))) {
    setWindowTitle(tr("Synchronize"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* indicators = new QVBoxLayout;
    for (QCheckBox* box : {m_userCountError, m_syncError, m_mismatchTimezone}) {
        indicators->addWidget(box);
    }
    indicators->addStretch();
    top->addLayout(indicators);

    auto* terminalId = MakeValue();
    terminalId->setText(QString::number(node));
    auto* left = new QFormLayout;
    left->addRow(tr("Terminal ID:"), terminalId);
    left->addRow(tr("Count on server :"), m_serverCount);
    left->addRow(tr("Count on Terminal :"), m_terminalCount);
    left->addRow(tr("Server Timezone Version:"), m_serverVersion);
    auto* right = new QFormLayout;
    right->addRow(tr("Terminal Timezone Version:"), m_terminalVersion);
    right->addRow(tr("Synchronize Error Count:"), m_pendingText);
    right->addRow(tr("Fail Count :"), m_failCount);
    right->addRow(tr("Success count: "), m_successCount);
    top->addLayout(left);
    top->addLayout(right);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    for (QPushButton* button : {m_synchronize, m_close, m_detail}) {
        ui::PressOnlyWhenFocused(*button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    auto* details = new QGridLayout(m_details);
    details->setContentsMargins({});
    auto* queue = new QGroupBox(tr("Synchronize List"));
    auto* queueLayout = new QHBoxLayout(queue);
    queueLayout->addWidget(m_pending, 1);
    auto* allList = new QPushButton(tr("All Synchronize List..."));
    queueLayout->addWidget(allList, 0, Qt::AlignTop);
    details->addWidget(queue, 0, 0, 1, 2);
    for (const auto& [column, title, list] :
         {std::tuple{0, tr("Server User List"), m_server}, std::tuple{1, tr("Terminal User List"), m_terminal}}) {
        auto* group = new QGroupBox(title);
        (new QVBoxLayout(group))->addWidget(list);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->SortColumn(0);
        connect(list, &ui::CReportListCtrl::SelectionChanged, this, &CSyncDlg::EnableSynchronize);
        details->addWidget(group, 1, column);
    }
    m_pending->SortColumn(2, Qt::DescendingOrder);
    CoupleScrolling(*m_server, *m_terminal);
    m_server->setObjectName("server");
    m_terminal->setObjectName("terminal");
    layout->addWidget(m_details, 1);
    // The compact form keeps its buttons under the counts.
    layout->addStretch();
    m_details->hide();
    m_detail->setVisible(!context.edition.HidesSyncDetail());

    connect(m_synchronize, &QPushButton::clicked, this, &CSyncDlg::OnSynchronize);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_detail, &QPushButton::clicked, this, &CSyncDlg::OnDetail);
    connect(allList, &QPushButton::clicked, this, &CSyncDlg::OnAllSyncList);
}

void CSyncDlg::Run() {
    if (!Load()) return;
    // As wide as the lists need, whether or not they are on show.
    m_width = std::max(sizeHint().width(), m_details->sizeHint().width() + layout()->contentsMargins().left() +
                                               layout()->contentsMargins().right());
    if (const QWidget* parent = parentWidget()) {
        const QRect frame = parent->window()->frameGeometry();
        move(frame.center().x() - kLeftOfParentMiddle, frame.top() + kBelowParentTop);
    }
    Resize();
    exec();
}

void CSyncDlg::Resize() {
    const int height = m_details->isHidden() ? kCompactHeight : kExpandedHeight;
    // The layout learns of the lists' coming or going only on its next pass, which is needed now.
    layout()->activate();
    resize(m_width, std::max(height, minimumSizeHint().height()));
}

bool CSyncDlg::Load() {
    NodeRow node;
    GetNodeStatus(m_context, m_node, node);
    const std::uint32_t serverVersion = LoadVersion(m_context, CTimezoneCache::kServer);
    const std::uint32_t terminalVersion = LoadVersion(m_context, m_node);
    m_serverVersion->setText(QString::number(serverVersion));
    m_terminalVersion->setText(QString::number(terminalVersion == kNoVersion ? 0 : terminalVersion));

    auto server = LoadServerUsers(m_context, m_node);
    if (!server) return false;
    auto terminal = LoadTerminalUsers(m_context, m_node);
    if (!terminal) return false;
    auto pending = LoadPending(m_context, m_node);
    if (!pending) return false;

    m_serverCount->setText(QString::number(server->size()));
    m_terminalCount->setText(QString::number(terminal->size()));
    m_pendingCount = static_cast<int>(pending->size());
    m_pendingText->setText(QString::number(m_pendingCount));
    const bool timezonesDiffer = serverVersion != terminalVersion;
    m_userCountError->setChecked(server->size() != terminal->size());
    m_syncError->setChecked(m_pendingCount > 0);
    m_mismatchTimezone->setChecked((node.state.flags & kNodeFlagTimezonesDiffer) != 0 || timezonesDiffer);

    MarkDifferences(*server, *terminal);
    // The same number of users on both sides may still be different users. The terminal's flag that its timezones
    // differ does not count on its own where both versions agree.
    m_differs = m_pendingCount > 0 || timezonesDiffer || server->size() != terminal->size() ||
                std::ranges::any_of(*server, &SyncUserRow::marked) ||
                std::ranges::any_of(*terminal, &SyncUserRow::marked);
    if (!m_differs) {
        for (QCheckBox* box : {m_userCountError, m_syncError, m_mismatchTimezone}) {
            box->setChecked(false);
        }
    }
    m_close->setText(m_differs ? tr("Cancel") : tr("&Close"));

    m_pending->Model().Assign(std::move(*pending));
    for (auto& [list, rows] : {std::pair{m_server, &*server}, std::pair{m_terminal, &*terminal}}) {
        ShowCompared(*list, std::move(*rows));
    }
    EnableSynchronize();
    m_synchronize->setFocus();
    return true;
}

void CSyncDlg::EnableSynchronize() {
    const bool chosen = !m_server->SelectedRows().empty() || !m_terminal->SelectedRows().empty();
    const bool indicated = m_userCountError->isChecked() || m_syncError->isChecked() || m_mismatchTimezone->isChecked();
    m_synchronize->setEnabled(indicated || (m_differs && chosen));
}

void CSyncDlg::ShowTally(const SyncTally& tally) {
    m_successCount->setText(QString::number(tally.succeeded));
    m_failCount->setText(QString::number(tally.failed));
    m_progress->setValue(tally.succeeded + tally.failed);
    repaint();
}

void CSyncDlg::OnSynchronize() {
    QStringList ids;
    for (const auto* list : {m_server, m_terminal}) {
        for (const SyncUserRow& row : list->Selected()) {
            if (!ids.contains(row.id)) ids.append(row.id);
        }
    }
    m_progress->setRange(0, static_cast<int>(ids.size()) + m_pendingCount);
    m_progress->setValue(0);
    SyncTally tally = SynchronizeUsers(m_context, m_node, ids, [&](const SyncTally& done) { ShowTally(done); });
    ShowTally(tally);
    // Another console holds the terminal: leave everything as it stands.
    if (tally.stopped) return;

    m_server->Model().Clear();
    m_terminal->Model().Clear();
    // Where the queue cannot be read again, the run ends with the reload, and the timezones are not resent.
    if (SynchronizePending(tally, static_cast<int>(ids.size()))) {
        m_pending->Model().Clear();
        if (m_mismatchTimezone->isChecked()) ResendTimezones();
    }
    if (!Load()) reject();
}

bool CSyncDlg::SynchronizePending(SyncTally& tally, int done) {
    const auto pending = LoadPending(m_context, m_node);
    if (!pending) return false;
    m_pendingText->setText(QString::number(pending->size()));
    m_progress->setRange(0, done + static_cast<int>(pending->size()));
    const auto nodes = m_context.session.Portiva().get_NodeInfo();
    for (const PendingRow& row : *pending) {
        ++(nodes->SynchronizeUserInfo(m_node, row.userId.toStdString()) == kOk ? tally.succeeded : tally.failed);
        ShowTally(tally);
    }
    return true;
}

void CSyncDlg::ResendTimezones() {
    sdk::CPortiva& portiva = m_context.session.Portiva();
    const auto nodes = portiva.get_NodeInfo();
    ResultCode code = portiva.GetTimezone2();
    if (code == kOk) code = nodes->SetTimezone2(m_node);
    if (code == kOk) code = portiva.GetTZMinuteSet(CTimezoneCache::kServer);
    if (code == kOk) code = portiva.SetTZMinuteSet(m_node);
    // Any other failure shows itself in the mismatch that the reload finds again.
    if (code == GKSERVER_ERROR_FIRMWARENOTSUPPORTED) {
        m_context.messages.Warn(
            tr("The terminal does not support this timezone format.\n\n"
               "Please update its firmware to use the new timezones."));
    }
}

void CSyncDlg::OnDetail() {
    const bool expand = m_details->isHidden();
    m_details->setVisible(expand);
    m_detail->setText(expand ? tr("&Simply...") : tr("&Detail..."));
    Resize();
}

void CSyncDlg::OnAllSyncList() {
    CSyncListDlg list(m_context, this);
    list.Run();
    if (!Load()) reject();
}

}  // namespace gk::console
