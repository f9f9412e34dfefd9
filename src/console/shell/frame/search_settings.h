#pragma once

#include <vector>

#include <QDate>

#include "console/shell/context.h"
#include "console/shell/frame/view_id.h"
#include "protocol/list_query.h"
#include "ui/edits.h"

namespace gk::console {

/// What a view is to list.
struct SearchSettings {
    std::int32_t type = 0;  ///< By the view a `UserSearch`, a `LoginLogSearch` or a `SystemCategory`; 0 is all.
    QString keyword;

    // Only for the logs. Both days belong to the range.
    ResultFilter result = ResultFilter::Any;
    QDate from;
    QDate to;
};

/// One way to search a view.
struct SearchChoice {
    QString text;
    std::int32_t type = 0;
    int keywordLimit = 0;  ///< In bytes; 0 when it takes no keyword.
    ui::Characters characters = ui::Characters::Any;
    bool needsKeyword = keywordLimit > 0;
    bool byUserId = false;
};

/// In the order in which they are offered. None for a view that cannot be searched.
std::vector<SearchChoice> SearchChoices(const Context& context, ViewId view);

/// The texts of the values of `ResultFilter`. None for a view that is no log.
QStringList ResultChoices(ViewId view);

/// False when the edition forbids that search; the operator has been told.
[[nodiscard]] bool CheckSearchAllowed(const Context& context, const SearchChoice& choice);

}  // namespace gk::console
