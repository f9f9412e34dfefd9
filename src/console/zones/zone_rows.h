#pragma once

#include <optional>
#include <vector>

#include "console/shell/context.h"
#include "ui/table_model.h"

namespace gk::console {

/// The zone that stands for the outdoors: every site has it, and it cannot be renamed or deleted.
inline constexpr std::int32_t kOutdoorZone = 1;

/// An anti-passback zone in a list.
struct ZoneRow {
    std::int32_t id = 0;
    QString idText;  ///< As typed when the zone was registered here, else the number.
    QString name;
};

/// "Zone ID" and "Zone Name", each row with the zone picture.
ui::TableLayout<ZoneRow> ZoneColumns();

/// The registered zones, ascending by ID; the outdoor zone always under its own name. Nothing after a failure, which
/// has been reported.
std::optional<std::vector<ZoneRow>> LoadZones(const Context& context);

}  // namespace gk::console
