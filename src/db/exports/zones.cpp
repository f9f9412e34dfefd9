#include "db/api/zones.h"

#include "db/lists/list_engine.h"

namespace gk::db {
namespace {

Field NameField() {
    return Column("zonename", &GKDB_ZONEINFO::zonename);
}

Fields AllFields() {
    return {Column("zoneid", &GKDB_ZONEINFO::zoneid), NameField()};
}

ListPlan ZoneList(const CStore&, ListUse) {
    return {.kind = ListKind::Zones,
            .row = RowLayout{sizeof(GKDB_ZONELISTROW), Within(&GKDB_ZONELISTROW::zone, AllFields())},
            .source = std::string(HVGK_ZONE),
            .order = "zoneid"};
}

}  // namespace

ResultCode GKDB_RegisterZoneInfo(GKDB_HANDLE handle, const GKDB_ZONEINFO* zone, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(zone && zone->zoneid != kNoZone);
        store.Insert(HVGK_ZONE, store.Values(AllFields(), *zone));
    });
}

ResultCode GKDB_UpdateZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, const GKDB_ZONEINFO* zone,
                               GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(zoneid != kDefaultZone, GKDBSVR_ERR_ZONE_READONLY);
        Require(zoneid <= kMaxZoneId && zone && zone->zoneid == zoneid);
        store.UpdateExisting(HVGK_ZONE, store.Values({NameField()}, *zone), IdKey("zoneid", zoneid));
    });
}

ResultCode GKDB_GetZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, GKDB_ZONEINFO* zone, GKDB_ERRORINFO* error) {
    return Read(handle, error,
                [&](const CStore& store) { store.Load(HVGK_ZONE, AllFields(), IdKey("zoneid", zoneid), zone); });
}

ResultCode GKDB_DeleteZoneInfo(GKDB_HANDLE handle, std::int32_t zoneid, GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(store.Count(HVGK_TERMINAL, {"apb_value = ? OR apb_value2 = ?", {zoneid, zoneid}}) == 0,
                GKDBSVR_ERR_ZONE_INUSE);
        Require(zoneid != kNoZone && zoneid != kDefaultZone, GKDBSVR_ERR_ZONE_RESERVED);
        store.Update(HVGK_USERINFO, {{"apb_status", kNoZone}}, {{"apb_status", zoneid}});
        store.Delete(HVGK_ZONE, {{"zoneid", zoneid}});
    });
}

ResultCode GKDB_GetZoneCount(GKDB_HANDLE handle, const GKDB_ZONEQUERY*, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, ZoneList, count);
}

ResultCode GKDB_OpenZoneList(GKDB_HANDLE handle, const GKDB_ZONEQUERY*, std::int32_t* count, GKDB_LISTHANDLE* list,
                             GKDB_ERRORINFO* error) {
    return OpenList(handle, ZoneList, count, list, error);
}

ResultCode GKDB_GetZoneList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                            GKDB_ZONELISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Zones, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetZoneListEx(GKDB_HANDLE handle, const GKDB_ZONEQUERY*, std::int32_t start, std::int32_t max,
                              GKDB_ZONELISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ZoneList, {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseZoneList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
