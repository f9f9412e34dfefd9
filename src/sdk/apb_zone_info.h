#pragma once

#include "protocol/zone_records.h"
#include "sdk/collection.h"
#include "sdk/row.h"

namespace gk::sdk {

class GK_EXPORT CApbZoneList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    std::int32_t get_ZoneID() const { return Number(Column::ID); }
    std::string get_ZoneName() const { return Text(Column::Name); }
};

/// The anti-passback zones. Reading them needs the same right as changing them.
class GK_EXPORT CApbZoneInfo final : public CCollection<GKDB_ZONEQUERY, CApbZoneList> {
public:
    explicit CApbZoneInfo(std::weak_ptr<CSdkRequestEngine> engine) : m_engine(std::move(engine)) {}

    const TypeInfo& GetTypeInfo() const override;

    std::int32_t get_ApbZoneCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0.
    ResultCode GetApbZoneList(std::int32_t index, std::int32_t count);

    std::int32_t get_ZoneID() const { return m_zone.zoneid; }
    void put_ZoneID(std::int32_t zone) { m_zone.zoneid = zone; }
    std::string get_ZoneName() const { return m_zone.zonename.String(); }
    void put_ZoneName(TextArgument name) { name.StoreIn(m_zone.zonename); }

    /// A failure leaves the current record as it was.
    ResultCode GetApbZoneInfo(std::int32_t zone);
    ResultCode RegisterApbZoneInfo();
    ResultCode UpdateApbZoneInfo(std::int32_t oldZone);
    ResultCode DeleteApbZoneInfo(std::int32_t zone);

private:
    std::weak_ptr<CSdkRequestEngine> m_engine;
    GKDB_ZONEINFO m_zone;
};

}  // namespace gk::sdk
