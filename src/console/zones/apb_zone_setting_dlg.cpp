#include "console/zones/apb_zone_setting_dlg.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/display_texts.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "console/zones/apb_zone_dlg.h"
#include "console/zones/zone_check.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

using Row = CApbZoneSettingDlg::Row;

ui::TableLayout<Row> Columns() {
    const auto zone = [](const QString& title, std::int32_t NodeRow::*side) {
        return ui::Column<Row>{.title = title,
                               .width = 90,
                               .text = [side](const Row& row) { return GetApbZoneText(row.node.*side); },
                               .number = [side](const Row& row) { return row.node.*side; }};
    };
    return {
        .id = [](const Row& row) { return QVariant(row.node.id); },
        .columns = {
            {.title = QObject::tr("Terminal ID"),
             .width = 90,
             .number = [](const Row& row) { return row.node.id; },
             .icon =
                 [](const Row& row) { return ui::TerminalIcon(row.node.hardwareId, ui::ConditionOf(row.node.state)); }},
            {.title = QObject::tr("Terminal Name"), .width = 110, .text = [](const Row& row) { return row.node.name; }},
            zone(QObject::tr("Zone Entry"), &NodeRow::entryZone),
            zone(QObject::tr("Zone Exit"), &NodeRow::exitZone),
            {.title = QObject::tr("Result"), .width = 70, .text = &Row::result}}};
}

}  // namespace

CApbZoneSettingDlg::CApbZoneSettingDlg(const Context& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_list(new ui::CReportList<Row>(Columns())) {
    setWindowTitle(tr("Anti - Pass - Back Zone Setting"));
    auto* layout = new QHBoxLayout(this);
    auto* group = new QGroupBox(tr("Anti Pass Back Terminal Select"));
    layout->addWidget(group);
    (new QVBoxLayout(group))->addWidget(m_list);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    const auto addButton = [&](const QString& text, auto handler) {
        auto* button = new QPushButton(text);
        ui::PressOnlyWhenFocused(*button);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    };
    addButton(tr("Setting Zone"), [this] { OnSettingZone(); });
    addButton(tr("Set Entry Zone"), [this] { OnSetZone(CApbZoneSelectDlg::Side::Entry); });
    addButton(tr("Set Exit Zone"), [this] { OnSetZone(CApbZoneSelectDlg::Side::Exit); });
    addButton(tr("Apply"), [this] { OnApply(); });
    buttons->addStretch();
    addButton(tr("Close"), [this] { reject(); });

    // Only terminals that are connected now can be told, and only models that know zones.
    auto nodes = LoadNodeList(context, NodeLayout::Overview).value_or(std::vector<NodeRow>());
    std::vector<Row> rows;
    for (NodeRow& node : nodes) {
        if (IsConnected(node.state) && CTerminalModel(node.hardwareId).IsSecondGeneration())
            rows.push_back({std::move(node)});
    }
    m_list->SortColumn(0);
    m_list->Model().Assign(std::move(rows));
}

void CApbZoneSettingDlg::OnSettingZone() {
    CApbZoneDlg zones(m_context, this);
    zones.exec();
}

void CApbZoneSettingDlg::OnSetZone(CApbZoneSelectDlg::Side side) {
    CApbZoneSelectDlg picker(m_context, side, this);
    if (picker.exec() != QDialog::Accepted) return;
    for (const int place : m_list->SelectedRows()) {
        Row row = m_list->Model().At(place);
        (side == CApbZoneSelectDlg::Side::Exit ? row.node.exitZone : row.node.entryZone) = picker.ZoneId();
        m_list->Model().Replace(place, std::move(row));
    }
    m_list->setFocus();
}

void CApbZoneSettingDlg::OnApply() {
    const auto& rows = m_list->Model().Rows();
    if (rows.empty()) return;
    std::vector<TerminalZones> zones;
    zones.reserve(rows.size());
    for (const Row& row : rows) {
        zones.push_back({row.node.entryZone, row.node.exitZone});
    }
    if (const ZoneFault fault = CheckZones(zones); fault != ZoneFault::None) {
        m_context.messages.Warn(ZoneFaultText(fault));
        return;
    }

    // Every listed terminal is sent, changed or not; one that fails does not stop the others.
    const auto nodes = m_context.session.Portiva().get_NodeInfo();
    for (int place = 0; place < m_list->Model().rowCount(); ++place) {
        Row row = m_list->Model().At(place);
        nodes->UpdateAPBValue(row.node.id, row.node.entryZone, row.node.exitZone);
        const bool taken = nodes->get_ErrorCode() == kOk;
        row.result = taken ? tr("Success") : tr("Fail");
        if (taken) ShowInTerminalView(row.node);
        m_list->Model().Replace(place, std::move(row));
        m_list->viewport()->repaint();
    }
}

void CApbZoneSettingDlg::ShowInTerminalView(const NodeRow& node) const {
    // The view keeps the zones that it loaded, as the terminals' status reports carry none.
    ui::CTableModel<NodeRow>* const terminals = m_context.views.Terminals();
    const int place = terminals ? terminals->FindRow(node.id) : -1;
    if (place < 0) return;
    NodeRow shown = terminals->At(place);
    shown.entryZone = node.entryZone;
    shown.exitZone = node.exitZone;
    terminals->Replace(place, std::move(shown));
}

}  // namespace gk::console
