#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"

namespace gk::server::console_port {
namespace {

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_APB_ZONE_INFO, .handle = Get<db::GKDB_GetZoneInfo>},
    {.id = PVREQ_REGISTER_APB_ZONE_INFO, .handle = Put<db::GKDB_RegisterZoneInfo>},
    {.id = PVREQ_UPDATE_APB_ZONE_INFO, .handle = Put<db::GKDB_UpdateZoneInfo>},
    {.id = PVREQ_DELETE_APB_ZONE_INFO, .handle = Put<db::GKDB_DeleteZoneInfo>},
    {.id = PVREQ_GET_APB_ZONE_COUNT, .handle = Get<db::GKDB_GetZoneCount>},
    {.id = PVREQ_GET_APB_ZONE_LIST, .handle = List<db::GKDB_GetZoneListEx>},
};

}  // namespace

std::span<const Route> ZoneRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
