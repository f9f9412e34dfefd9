#include "sdk/apb_zone_info.h"

#include "sdk/engine/run.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

ResultCode CountZones(CSdkRequestEngine& engine, const GKDB_ZONEQUERY& query, std::int32_t& count) {
    return engine.Call(PVREQ_GET_APB_ZONE_COUNT, query).Read(count);
}

ResultCode ListZones(CSdkRequestEngine& engine, const GKDB_ZONEQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(ZoneLayout(query.listtype), window, kUnchunked, rows,
                     [&](ListWindow part) { return engine.Call(PVREQ_GET_APB_ZONE_LIST, query, part); });
}

}  // namespace

std::int32_t CApbZoneInfo::get_ApbZoneCount() {
    return CountRows(m_engine, CountZones);
}

ResultCode CApbZoneInfo::GetApbZoneList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, PVREQ_GET_APB_ZONE_LIST, {index, count}, ListZones);
}

ResultCode CApbZoneInfo::GetApbZoneInfo(std::int32_t zone) {
    return Run(m_engine, PVREQ_GET_APB_ZONE_INFO,
               [&](CSdkRequestEngine& engine) { return engine.Call(PVREQ_GET_APB_ZONE_INFO, zone).Read(m_zone); });
}

ResultCode CApbZoneInfo::RegisterApbZoneInfo() {
    return Send(m_engine, PVREQ_REGISTER_APB_ZONE_INFO, m_zone);
}

ResultCode CApbZoneInfo::UpdateApbZoneInfo(std::int32_t oldZone) {
    return Send(m_engine, PVREQ_UPDATE_APB_ZONE_INFO, oldZone, m_zone);
}

ResultCode CApbZoneInfo::DeleteApbZoneInfo(std::int32_t zone) {
    return Send(m_engine, PVREQ_DELETE_APB_ZONE_INFO, zone);
}

}  // namespace gk::sdk
