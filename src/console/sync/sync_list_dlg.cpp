#include "console/sync/sync_list_dlg.h"

#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "ui/forms.h"

namespace gk::console {

CSyncListDlg::CSyncListDlg(const Context& context, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_list(new ui::CReportList<PendingRow>(PendingColumns(context.edition, true))),
      m_count(ui::MakePlainLabel("0")),
      m_selectAll(new QCheckBox(tr("Select all"))),
      m_progress(new ui::CPercentBar("%1 %")),
      m_synchronize(new QPushButton(tr("&Synchronize"))),
      m_delete(new QPushButton(tr("&Delete"))) {
    setWindowTitle(tr("Synchronize List (All)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The server may not receive successful return on user download operations.")));
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(tr("Count: ")));
    counts->addWidget(m_count, 1);
    auto* viewAll = new QCheckBox(tr("View all list"));
    viewAll->setChecked(true);
    viewAll->setEnabled(false);
    counts->addWidget(viewAll);
    counts->addWidget(m_selectAll);
    layout->addLayout(counts);
    layout->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    auto* close = new QPushButton(tr("Cl&ose"));
    for (QPushButton* button : {m_synchronize, m_delete, close}) {
        ui::PressOnlyWhenFocused(*button);
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);

    m_list->SortColumn(2, Qt::DescendingOrder);
    connect(&m_list->Model(), &ui::CReportModel::CellEdited, this, &CSyncListDlg::EnableActions);
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool ticked) {
        for (int place = 0; place < m_list->Model().rowCount(); ++place) {
            PendingRow row = m_list->Model().At(place);
            row.checked = ticked;
            m_list->Model().Replace(place, std::move(row));
        }
        EnableActions();
    });
    connect(m_synchronize, &QPushButton::clicked, this, &CSyncListDlg::OnSynchronize);
    connect(m_delete, &QPushButton::clicked, this, &CSyncListDlg::OnDelete);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void CSyncListDlg::Run() {
    auto rows = LoadPending(m_context, std::nullopt);
    if (!rows) return;
    m_count->setNum(static_cast<int>(rows->size()));
    m_list->Model().Assign(std::move(*rows));
    EnableActions();
    exec();
}

int CSyncListDlg::TickedCount() const {
    return static_cast<int>(std::ranges::count(m_list->Model().Rows(), true, &PendingRow::checked));
}

void CSyncListDlg::EnableActions() {
    const bool ticked = TickedCount() > 0;
    m_synchronize->setEnabled(ticked);
    m_delete->setEnabled(ticked);
}

int CSyncListDlg::RunOnTicked(Action action, const QString& percentFormat) {
    const int ticked = TickedCount();
    m_progress->Start(ticked);
    const auto nodes = m_context.session.Portiva().get_NodeInfo();
    int done = 0;
    for (int place = m_list->Model().rowCount() - 1; place >= 0; --place) {
        const PendingRow& row = m_list->Model().At(place);
        if (!row.checked) continue;
        if (((*nodes).*action)(row.node, row.userId.toStdString()) == kOk) m_list->Model().removeRows(place, 1);
        ++done;
        m_progress->Show(done, percentFormat);
        m_count->setNum(m_list->Model().rowCount());
        repaint();
    }
    EnableActions();
    return TickedCount();
}

void CSyncListDlg::OnSynchronize() {
    if (TickedCount() == 0) return;
    const int failed = RunOnTicked(&sdk::CNodeInfo::SynchronizeUserInfo, "%1%");
    m_selectAll->setChecked(false);
    if (failed > 0) {
        m_context.messages.Warn(tr("%1 of synchronization failed.\n\nThe terminal may not be connected properly or the "
                                   "server has not recieved a successful response.")
                                    .arg(failed));
    }
}

void CSyncListDlg::OnDelete() {
    if (TickedCount() == 0) return;
    if (!m_context.messages.Ask(tr("If you delete synchronize list, user data between server and terminal can be "
                                   "different. Do you want to continue?"))) {
        return;
    }
    RunOnTicked(&sdk::CNodeInfo::DeleteSyncInfo, "%1 %");
}

}  // namespace gk::console
