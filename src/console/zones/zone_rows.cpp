#include "console/zones/zone_rows.h"

#include <QIcon>

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

ui::TableLayout<ZoneRow> ZoneColumns() {
    const auto icon = [](const ZoneRow&) { return QIcon::fromTheme("mark-location"); };
    return {.id = [](const ZoneRow& row) { return QVariant(row.id); },
            .columns = {{.title = QObject::tr("Zone ID"),
                         .text = &ZoneRow::idText,
                         .number = [](const ZoneRow& row) { return row.id; },
                         .icon = icon},
                        {.title = QObject::tr("Zone Name"), .text = &ZoneRow::name}}};
}

std::optional<std::vector<ZoneRow>> LoadZones(const Context& context) {
    const auto zones = context.session.Portiva().get_ApbZoneInfo();
    return FetchRows(context.errors, *zones, &sdk::CApbZoneInfo::get_ApbZoneCount, &sdk::CApbZoneInfo::GetApbZoneList,
                     [](const sdk::CApbZoneList& row) {
                         const std::int32_t id = row.get_ZoneID();
                         return ZoneRow{.id = id,
                                        .idText = QString::number(id),
                                        .name = id == kOutdoorZone ? QObject::tr("Out door Zone")
                                                                   : ui::ToQString(row.get_ZoneName())};
                     });
}

}  // namespace gk::console
