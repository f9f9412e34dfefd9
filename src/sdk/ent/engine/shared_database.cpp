#include "sdk/ent/engine/shared_database.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace gk::sdk {
namespace {

/// A caller may ask for far more rows than there are, so room is made for only this much at a time.
constexpr std::size_t kMostBytesAtOnce = 8 * 1024 * 1024;

}  // namespace

ResultCode CSharedDatabase::Open(const CClock& clock) {
    Close();
    const ResultCode code = db::GKDB_ConnectToODBC(&m_handle, nullptr, nullptr, nullptr);
    return code == kOk ? db::GKDB_UseClock(m_handle, &clock) : code;
}

void CSharedDatabase::Close() {
    if (m_handle) db::GKDB_CloseODBC(std::exchange(m_handle, nullptr));
}

ResultCode CSharedDatabase::End(ResultCode outcome) const {
    const ResultCode ended = db::GKDB_EndTransaction(m_handle, outcome == kOk ? db::kCommit : db::kRollBack);
    return outcome == kOk ? ended : outcome;
}

ResultCode CSharedDatabase::List(const RowLayout* layout, ListWindow window, RowBlock& rows, const Fetch& fetch) const {
    rows = {.layout = layout};
    if (!layout) return kOk;
    const std::int32_t end = window.first + std::min(window.count, kEveryRow.count - window.first);
    const std::int32_t atOnce = std::min(window.count, static_cast<std::int32_t>(kMostBytesAtOnce / layout->size));
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(atOnce * layout->size);

    for (std::int32_t next = window.first; next < end;) {
        const ListWindow part{.first = next, .count = std::min(atOnce, end - next)};
        std::int32_t fetched = 0;
        if (const ResultCode code = fetch(m_handle, part, buffer.get(), &fetched)) return code;
        Append(rows.bytes, {buffer.get(), fetched * layout->size});
        if (fetched < part.count) break;
        next += fetched;
    }
    return kOk;
}

}  // namespace gk::sdk
