#include "server/core/database_watch.h"

#include <array>
#include <chrono>

#include "db/api/connections.h"
#include "server/core/service_host.h"

namespace gk::server {
namespace {

constexpr Duration kCheckInterval{250};
constexpr std::size_t kMaxReasonBytes = 256;

}  // namespace

CDatabaseWatch::CDatabaseWatch(const CClock& clock, CServiceHost& host)
    : m_thread([&clock, &host](const std::stop_token& stop) {
          while (clock.Sleep(kCheckInterval, stop)) {
              std::array<char, kMaxReasonBytes> reason{};
              if (db::GKDB_CheckProgress(kStallSeconds, reason.data(), reason.size()) == GKDBSVR_ERR_CONNECTION_LOST) {
                  host.AbortForLostDatabase(reason.data());
                  return;
              }
          }
      }) {}

}  // namespace gk::server
