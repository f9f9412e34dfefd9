#include "db/storage/failure.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "db/storage/dialect.h"

namespace gk::db {
namespace {

struct StateCode {
    std::string_view sqlstate;
    ResultCode code;
};

constexpr StateCode kStateCodes[] = {
    {"22007", GKDBSVR_ERR_SQL_INVALID_DATEFORMAT},
    {"22008", GKDBSVR_ERR_SQL_DATEFIELD_OVERFLOW},
    {kDuplicateKeyState, GKDBSVR_ERR_DATA_DUPLICATED},
    {"24000", GKDBSVR_ERR_SQL_INVALID_CURSORSTATE},
    {kSerializationState, GKDBSVR_ERR_SQL_SERIALIZE_FAILURE},
    {kSyntaxState, GKDBSVR_ERR_SQL_SYNTAX_ERROR},
    {"HY001", GKDBSVR_ERR_SQL_MEMALLOC_ERROR},
    {kLinkLostState, GKDBSVR_ERR_CONNECTION_LOST},
};

ResultCode CodeOf(ResultCode step, const std::optional<Diagnostics>& diagnostics) {
    // A failed commit has lost the whole transaction, whatever the cause. As a duplicate it would pass for success.
    if (!diagnostics || step == GKDBSVR_ERR_SQLENDTRAN) return step;
    const StateCode* found = std::ranges::find(kStateCodes, diagnostics->sqlstate, &StateCode::sqlstate);
    return found == std::end(kStateCodes) ? step : found->code;
}

std::string TextOf(const std::optional<Diagnostics>& diagnostics) {
    if (!diagnostics) return "Error : on calling SQLError()";
    return fmt::format("[SQL Error] : {} [error code:{}] [status:{}]", diagnostics->message, diagnostics->nativeCode,
                       diagnostics->sqlstate);
}

}  // namespace

CDriverFailure::CDriverFailure(ResultCode step, std::optional<Diagnostics> diagnostics)
    : CFailure(CodeOf(step, diagnostics), TextOf(diagnostics)),
      m_step(step),
      m_diagnostics(std::move(diagnostics).value_or(Diagnostics{})) {}

}  // namespace gk::db
