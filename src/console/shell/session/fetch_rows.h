#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "console/shell/session/error_reporter.h"

namespace gk::console {

/// Counts the rows that a child object's query selects, fetches them all and converts each. Nothing after a failure,
/// which has been reported.
///
///     FetchRows(context.errors, *groups, &CGroupInfo::get_GroupCount, &CGroupInfo::GetGroupList, ToGroupRow);
template <class Source, class Convert>
auto FetchRows(CErrorReporter& errors, Source& source, auto count, auto fetch, Convert convert) {
    using Rows = std::vector<std::invoke_result_t<Convert, decltype(*source.begin())>>;

    const std::int32_t total = std::invoke(count, source);
    ResultCode code = source.get_ErrorCode();
    if (code == kOk && total > 0) code = std::invoke(fetch, source, 0, total);
    if (code != kOk) {
        errors.ShowListError(code);
        return std::optional<Rows>();
    }

    Rows rows;
    if (total > 0) {
        rows.reserve(source.Rows().size());
        for (const auto& row : source) {
            rows.push_back(convert(row));
        }
    }
    return std::optional(std::move(rows));
}

}  // namespace gk::console
