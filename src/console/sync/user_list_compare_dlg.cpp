#include "console/sync/user_list_compare_dlg.h"

#include <QGridLayout>

#include "console/sync/sync_user_columns.h"
#include "ui/forms.h"

namespace gk::console {

CUserListCompareDlg::CUserListCompareDlg(const Context& context, NodeId node, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_node(node),
      m_server(new ui::CReportList<SyncUserRow>(SyncUserColumns(tr("Server users"), true, false))),
      m_terminal(new ui::CReportList<SyncUserRow>(SyncUserColumns(tr("Terminal users"), true, false))),
      m_serverCount(ui::MakePlainLabel()),
      m_terminalCount(ui::MakePlainLabel()),
      m_progress(new ui::CPercentBar),
      m_synchronize(new QPushButton(tr("&Synchronize"))) {
    setWindowTitle(tr("User List Comparision"));
    auto* layout = new QGridLayout(this);
    auto* notice =
        new QLabel(tr("User lists can be different bewteen the server and the terminal by communicaton "
                      "errors. All users not synchronized are checked on both lists."));
    notice->setWordWrap(true);
    layout->addWidget(notice, 0, 0, 1, 2);
    layout->addWidget(m_server, 1, 0);
    layout->addWidget(m_terminal, 1, 1);
    for (const auto& [column, count] : {std::pair{0, m_serverCount}, std::pair{1, m_terminalCount}}) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(tr("Count: ")));
        line->addWidget(count, 1);
        layout->addLayout(line, 2, column);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_synchronize);
    auto* close = new QPushButton(tr("Close"));
    bottom->addWidget(close);
    layout->addLayout(bottom, 3, 0, 1, 2);

    m_server->setObjectName("server");
    m_terminal->setObjectName("terminal");
    m_server->SortColumn(0);
    CoupleScrolling(*m_server, *m_terminal);
    m_terminal->SortColumn(0);
    connect(m_synchronize, &QPushButton::clicked, this, &CUserListCompareDlg::OnSynchronize);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    for (auto* list : {m_server, m_terminal}) {
        connect(&list->Model(), &ui::CReportModel::CellEdited, this, &CUserListCompareDlg::EnableSynchronize);
    }
}

void CUserListCompareDlg::Run() {
    if (Compare()) exec();
}

bool CUserListCompareDlg::Compare() {
    m_synchronize->setEnabled(false);
    auto server = LoadServerUsers(m_context, m_node);
    if (!server) return false;
    m_serverCount->setNum(static_cast<int>(server->size()));
    auto terminal = LoadTerminalUsers(m_context, m_node);
    if (!terminal) return false;
    m_terminalCount->setNum(static_cast<int>(terminal->size()));

    MarkDifferences(*server, *terminal);
    ShowCompared(*m_server, std::move(*server));
    ShowCompared(*m_terminal, std::move(*terminal));
    EnableSynchronize();
    m_synchronize->setFocus();
    return true;
}

void CUserListCompareDlg::EnableSynchronize() {
    const auto marked = [](const ui::CReportList<SyncUserRow>& list) {
        return std::ranges::any_of(list.Model().Rows(), &SyncUserRow::marked);
    };
    m_synchronize->setEnabled(marked(*m_server) || marked(*m_terminal));
}

void CUserListCompareDlg::OnSynchronize() {
    const QStringList ids = MarkedIds({m_server->Model().Rows().begin(), m_server->Model().Rows().end()},
                                      {m_terminal->Model().Rows().begin(), m_terminal->Model().Rows().end()});
    if (ids.isEmpty()) return;
    m_progress->Start(static_cast<int>(ids.size()));
    const SyncTally tally = SynchronizeUsers(m_context, m_node, ids, [&](const SyncTally& done) {
        const int count = done.succeeded + done.failed;
        m_progress->Show(count);
        repaint();
    });
    // What still differs shows in a fresh comparison; a list that cannot be fetched ends the dialog.
    if (!tally.stopped && !Compare()) reject();
}

}  // namespace gk::console
