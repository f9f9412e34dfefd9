#include "console/zones/apb_zone_dlg.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "console/zones/apb_zone_add_dlg.h"
#include "ui/forms.h"

namespace gk::console {

CApbZoneDlg::CApbZoneDlg(const Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(new ui::CReportList<ZoneRow>(ZoneColumns())) {
    setWindowTitle(tr("Anti Pass Back Zone"));
    auto* layout = new QHBoxLayout(this);
    auto* group = new QGroupBox(tr("Zone Information"));
    layout->addWidget(group);
    auto* inside = new QVBoxLayout(group);
    inside->addWidget(m_list);
    auto* form = new QFormLayout;
    inside->addLayout(form);
    m_edits = std::make_unique<CZoneEdits>(*form, 0);

    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    const auto addButton = [&](const QString& text, void (CApbZoneDlg::*handler)()) {
        auto* button = new QPushButton(text);
        ui::PressOnlyWhenFocused(*button);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    };
    addButton(tr("Register"), &CApbZoneDlg::OnRegister);
    addButton(tr("Modify"), &CApbZoneDlg::OnModify);
    addButton(tr("Delete"), &CApbZoneDlg::OnDelete);
    buttons->addStretch();
    auto* close = new QPushButton(tr("Close"));
    ui::PressOnlyWhenFocused(*close);
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // A lone 0 names no zone that could be changed.
    connect(&m_edits->Id(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == "0") m_edits->Id().clear();
    });
    connect(m_list, &ui::CReportListCtrl::SelectionChanged, this, &CApbZoneDlg::OnClickZoneList);

    m_list->SortColumn(0);
    const auto zones = LoadZones(m_context);
    m_list->Model().Assign(zones.value_or(std::vector<ZoneRow>()));
    if (m_list->Model().rowCount() > 0) m_list->SelectRange(0);
}

void CApbZoneDlg::OnClickZoneList() {
    const auto rows = m_list->Selected();
    if (!rows.empty()) m_edits->Show(rows.front().idText, rows.front().name);
}

void CApbZoneDlg::OnRegister() {
    CApbZoneAddDlg add(m_context, this);
    if (add.exec() != QDialog::Accepted) return;
    m_list->Model().Append({add.Registered()});
    m_list->setFocus();
    m_list->SelectRange(m_list->Model().rowCount() - 1);
    m_edits->Show(add.Registered().idText, add.Registered().name);
}

void CApbZoneDlg::OnModify() {
    if (!m_edits->AreFilled(m_context.messages)) return;
    const std::int32_t id = m_edits->ZoneId();
    const QString name = m_edits->Name().text();
    const auto zones = m_context.session.Portiva().get_ApbZoneInfo();
    zones->put_ZoneID(id);
    zones->put_ZoneName(name.toStdString());
    zones->UpdateApbZoneInfo(id);
    if (const ResultCode code = zones->get_ErrorCode(); code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to update zone information. (Zone ID: %1)").arg(id), id, code);
        return;
    }
    // The row of the zone that was renamed, whichever row is selected.
    const int place = m_list->Model().FindRow(id);
    if (place < 0) return;
    ZoneRow row = m_list->Model().At(place);
    row.name = name;
    m_list->Model().Replace(place, std::move(row));
}

void CApbZoneDlg::OnDelete() {
    if (!m_edits->AreFilled(m_context.messages)) return;
    const std::int32_t id = m_edits->ZoneId();
    const auto zones = m_context.session.Portiva().get_ApbZoneInfo();
    zones->put_ZoneID(id);
    zones->put_ZoneName(m_edits->Name().text().toStdString());
    zones->DeleteApbZoneInfo(id);
    if (const ResultCode code = zones->get_ErrorCode(); code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to delete group information. (Zone ID: %1)").arg(id), id, code);
        return;
    }
    m_list->Model().Remove(id);
    m_edits->Show({}, {});
}

}  // namespace gk::console
