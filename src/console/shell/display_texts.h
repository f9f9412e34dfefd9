#pragma once

#include <cstdint>

#include <QString>

#include "protocol/edition.h"

// The console's own texts for stored numbers. Those that it shares with the monitor are in ui/client.

namespace gk::console {

/// "3 - Night shift"
QString FormatIdName(std::int64_t id, const QString& name);

/// `ui::MaskedUserId` for the ID of a row.
QString ShownUserId(const QString& userId, CEdition edition);
/// The number, or "No Group" for 0.
QString GetGroupText(std::int32_t group);

/// "F2"; empty for 0.
QString GetFunctionKeyText(std::int32_t key);

/// Of an anti-passback zone.
QString GetApbZoneText(std::int32_t zone);
QString GetApbZoneTextOrEmpty(std::int32_t zone);

}  // namespace gk::console
