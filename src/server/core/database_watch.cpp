#include "server/core/database_watch.h"

#include <chrono>

#include "db/api/connections.h"
#include "server/core/service_host.h"

namespace gk::server {
namespace {

constexpr Duration kCheckInterval{250};

}  // namespace

CDatabaseWatch::CDatabaseWatch(const CClock& clock, CServiceHost& host)
    : m_thread([&clock, &host](const std::stop_token& stop) {
          while (clock.Sleep(kCheckInterval, stop)) {
              if (db::GKDB_CheckProgress(kStallSeconds) == GKDBSVR_ERR_CONNECTION_LOST) {
                  host.AbortForLostDatabase();
                  return;
              }
          }
      }) {}

}  // namespace gk::server
