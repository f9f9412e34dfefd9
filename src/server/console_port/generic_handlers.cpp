#include "server/console_port/generic_handlers.h"

#include <algorithm>

namespace gk::server::console_port {
namespace {

/// Leaves room, in a console's queue, for the events that arrive while it reads the rows.
constexpr std::size_t kMaxListBytes = msg::NetLimits{}.maxQueuedBytes / 2;

}  // namespace

ResultCode AnswerRows(Request& request, Window window, const ListSource& source) {
    if (source.rowSize == 0) return request.LeaveUnanswered();

    const auto limit = static_cast<std::int32_t>(kMaxListBytes / source.rowSize);
    if (source.marksRows && window.count > limit) return kBadRequest;

    // One row beyond the limit tells a list that is too long from one that just fits. A shortened answer would not do:
    // consoles take it for the end of the list.
    window.count = std::min(window.count, limit + 1);
    Bytes rows(std::max(window.count, 1) * source.rowSize);
    std::int32_t fetched = 0;
    if (const ResultCode result = source.fetch(window, rows.data(), &fetched); result != kOk) return result;
    if (fetched > limit) return kBadRequest;

    rows.resize(fetched * source.rowSize);
    for (std::size_t offset = 0; source.amend && offset < rows.size(); offset += source.rowSize) {
        source.amend(MutableByteSpan(rows).subspan(offset, source.rowSize));
    }
    request.payload.Add(msg::NetDataType::Long, fetched);
    if (fetched > 0) request.payload.Add(rows);
    return kOk;
}

ResultCode UserExists(const Request& request, const char* userId) {
    std::int32_t exists = 0;
    const ResultCode result = db::GKDB_CheckUserExist(request.Db(), userId, db::kAnyNode, &exists, nullptr);
    if (result != kOk) return result;
    return exists ? kOk : GKSERVER_ERROR_NOUSER;
}

ResultCode TryWrite(Request& request, const std::function<ResultCode(std::int32_t commit)>& write) {
    const CTransaction neverFinished(request.Database());
    return write(db::kLeaveOpen);
}

}  // namespace gk::server::console_port
