#pragma once

#include <algorithm>
#include <functional>

#include "console/shared/list_view.h"
#include "console/shell/dates.h"
#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/rights.h"
#include "ui/text.h"

namespace gk::console {

/// The view of a log: the events of some days, newest first, up to the most that the operator wants listed. The first
/// column is the time. It changes only when a search runs.
template <class Row>
class CLogView : public CListView<Row> {
protected:
    CLogView(const Context& context, ViewId id, Right right, ui::TableLayout<Row> layout)
        : CListView<Row>(context, id, std::move(layout)), m_right(right) {
        this->m_search.to = ui::ToQDate(context.clock.LocalNow());
        this->m_search.from = this->m_search.to.addDays(-std::max(context.settings.logRange - 1, 0));
    }

    /// Gives a log object that has the rest of its query the days to search, and lists what it finds. The last three
    /// are those of `FetchRows`. Without the right to see the log, the list stays as it is.
    template <class Log>
    void LoadFrom(Log& log, auto count, auto fetch, auto convert) {
        const Context& context = this->m_context;
        if (!CheckPrivilege(context, Area::Log, m_right)) return;
        this->Model().Clear();
        this->List().SortColumn(0, Qt::DescendingOrder);

        log.put_SearchKeyword(this->m_search.keyword.toStdString());
        log.put_SearchFromDate(StartOf(this->m_search.from));
        log.put_SearchToDate(EndOfDay(StartOf(this->m_search.to)));
        const auto countListed = [&](Log& source) { return Limit(std::invoke(count, source)); };
        if (auto rows = FetchRows(context.errors, log, countListed, fetch, convert)) {
            this->Model().Assign(std::move(*rows));
        }
    }

private:
    int Limit(int found) const {
        const int most = this->m_context.settings.logMaxCount;
        if (found <= most) return found;
        this->m_context.messages.Inform(
            QObject::tr("Since the log count queried exceeds the \"max log list count\" option, it will display only "
                        "%1 logs.")
                .arg(most));
        return most;
    }

    Right m_right;
};

}  // namespace gk::console
