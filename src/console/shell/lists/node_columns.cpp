#include "console/shell/display_texts.h"
#include "console/shell/lists/node_list.h"
#include "ui/client/display_texts.h"

namespace gk::console {
namespace {

using Column = ui::Column<NodeRow>;

QIcon IconOf(const NodeRow& row) {
    return ui::TerminalIcon(row.hardwareId, ui::ConditionOf(row.state));
}

QString StatusOf(const NodeRow& row) {
    return ui::GetNodeStatusText(row.state, ui::Product::Console);
}

QString FirmwareOf(const NodeRow& row) {
    return ui::FormatFirmwareVersion(row.firmwareVersion, row.firmwareMinorVersion);
}

QString TimezoneOf(const NodeRow& row) {
    return row.timezoneCode == 0 ? QObject::tr("Default(0)") : FormatIdName(row.timezoneCode, row.timezoneName);
}

Column ZoneColumn(const QString& title, std::int32_t NodeRow::*zone) {
    return {.title = title, .text = [zone](const NodeRow& row) { return GetApbZoneText(row.*zone); }, .number = zone};
}

std::vector<Column> ColumnsOf(NodeLayout layout) {
    const Column id{.title = QObject::tr("Terminal ID"), .width = 100, .number = &NodeRow::id, .icon = IconOf};
    const Column name{.title = QObject::tr("Terminal Name"), .width = 140, .text = &NodeRow::name};
    const Column status{.title = QObject::tr("Terminal Status"), .width = 150, .text = StatusOf};

    switch (layout) {
        case NodeLayout::Overview:
            return {id,
                    name,
                    status,
                    {.title = QObject::tr("IP Address"), .width = 110, .text = &NodeRow::address},
                    {.title = QObject::tr("Description"), .width = 130, .text = &NodeRow::description},
                    ZoneColumn(QObject::tr("Entry Zone"), &NodeRow::entryZone),
                    ZoneColumn(QObject::tr("Exit Zone"), &NodeRow::exitZone)};
        case NodeLayout::StoredLinks:
            return {{.title = QObject::tr("Master"), .width = 60, .checked = &NodeRow::master}, name, status, id};
        case NodeLayout::UserTimezone:
            return {id,
                    name,
                    status,
                    {.title = QObject::tr("User Timezone"),
                     .width = 150,
                     .text = TimezoneOf,
                     .number = &NodeRow::timezoneCode}};
        case NodeLayout::FirmwareUpdate:
            return {id, name, {.title = QObject::tr("Firmware Version"), .width = 130, .text = FirmwareOf}};
        case NodeLayout::Listed:
        case NodeLayout::Candidates:
        case NodeLayout::FingerprintCandidates:
        case NodeLayout::ScopeCandidates:
        case NodeLayout::DoorControl: return {id, name, status};
        case NodeLayout::Operation:
        case NodeLayout::SensorSettings:
        case NodeLayout::TimezoneUpdate:
        case NodeLayout::AttendanceMenu: break;
    }
    return {id, name};
}

}  // namespace

ui::TableLayout<NodeRow> NodeColumns(NodeLayout layout) {
    return {.id = &NodeRow::id, .columns = ColumnsOf(layout)};
}

}  // namespace gk::console
