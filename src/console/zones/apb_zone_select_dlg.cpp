#include "console/zones/apb_zone_select_dlg.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/display_texts.h"

namespace gk::console {

CApbZoneSelectDlg::CApbZoneSelectDlg(const Context& context, Side side, QWidget* parent)
    : QDialog(parent), m_list(new ui::CReportList<ZoneRow>(ZoneColumns())) {
    setWindowTitle(side == Side::Exit ? tr("Select exit zone") : tr("Select entry zone"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto* select = new QPushButton(tr("Select"));
    auto* cancel = new QPushButton(tr("Cancel"));
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(select, &QPushButton::clicked, this, &CApbZoneSelectDlg::OnSelect);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &ui::CReportListCtrl::RowOpened, this, &CApbZoneSelectDlg::OnSelect);

    // A site without zones offers nothing, not even the way back to none.
    auto zones = LoadZones(context).value_or(std::vector<ZoneRow>());
    if (!zones.empty()) zones.insert(zones.begin(), {.id = 0, .idText = "0", .name = GetApbZoneText(0)});
    m_list->SortColumn(0);
    m_list->Model().Assign(std::move(zones));
    m_list->clearSelection();
}

void CApbZoneSelectDlg::OnSelect() {
    const auto rows = m_list->Selected();
    m_zoneId = rows.empty() ? 0 : rows.front().id;
    accept();
}

}  // namespace gk::console
