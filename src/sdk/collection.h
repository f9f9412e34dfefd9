#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/list_query.h"
#include "sdk/object.h"
#include "sdk/text_argument.h"

namespace gk::sdk {

class CSdkRequestEngine;

/// How many terminals a change concerned, and how many of them did not take it. The server queues it for those.
struct TerminalCounts {
    std::int32_t total = 0;
    std::int32_t failed = 0;
};

/// Which rows of a list are wanted.
struct ListWindow {
    std::int32_t first = 0;  ///< From 0.
    std::int32_t count = 0;
};

/// What the child objects share: a query, which their count and list members send, and the page of rows that the last
/// list member fetched. A fetch that fails leaves the page empty; one that is refused leaves it as it was.
///
///     users->put_SortKey(UserSortKey::Name);
///     if (users->GetUserList(0, 500) == kOk) {
///         for (const CUserList& user : *users) Show(user.get_UserName());
///     }
template <class Query, class Row>
class GK_EXPORT CCollection : public CClientObject {
public:
    using ListType = decltype(Query::listtype);
    using SearchType = decltype(Query::searchtype);
    using SortKey = decltype(Query::sortkey);

    /// A list type that the server does not serve makes the list member fail with `GKPVAPI_ERROR_INVALIDPARAMETER`.
    ListType get_ListType() const { return m_query.listtype; }
    void put_ListType(ListType type) { m_query.listtype = type; }
    SearchType get_SearchType() const { return m_query.searchtype; }
    void put_SearchType(SearchType type) { m_query.searchtype = type; }
    std::string get_SearchKeyword() const { return m_query.keyword.String(); }
    void put_SearchKeyword(TextArgument keyword) { keyword.StoreIn(m_query.keyword); }
    SortKey get_SortKey() const { return m_query.sortkey; }
    void put_SortKey(SortKey key) { m_query.sortkey = key; }
    SortOrder get_SortType() const { return m_query.sortorder; }
    void put_SortType(SortOrder order) { m_query.sortorder = order; }

    const std::vector<Row>& Rows() const { return m_page; }
    auto begin() const { return m_page.begin(); }
    auto end() const { return m_page.end(); }

    std::int32_t get_Count() const { return static_cast<std::int32_t>(m_page.size()); }

    /// Counts from 1. Null, with `GKPVAPI_ERROR_INVALIDPARAMETER`, outside the page.
    std::shared_ptr<Row> get_Item(std::int32_t index) { return ItemOf(m_page, index); }

    /// The rows for late-bound callers.
    std::vector<std::shared_ptr<CObject>> get_NewEnum() { return Enumerate(m_page); }

    /// Of the last member that passed a change on to terminals.
    std::int32_t get_ResultTotalCount() const { return m_counts.total; }
    std::int32_t get_ResultFailCount() const { return m_counts.failed; }

protected:
    template <class AnyRow>
    std::shared_ptr<AnyRow> ItemOf(const std::vector<AnyRow>& page, std::int32_t index) {
        if (index < 1 || static_cast<std::size_t>(index) > page.size()) {
            Refuse(GKPVAPI_ERROR_INVALIDPARAMETER);
            return nullptr;
        }
        Report(kOk);
        return std::make_shared<AnyRow>(page[index - 1]);
    }

    template <class AnyRow>
    std::vector<std::shared_ptr<CObject>> Enumerate(const std::vector<AnyRow>& page) {
        std::vector<std::shared_ptr<CObject>> rows;
        rows.reserve(page.size());
        for (const AnyRow& row : page) {
            rows.push_back(std::make_shared<AnyRow>(row));
        }
        Report(kOk);
        return rows;
    }

    /// `Run` for a member that starts the counts afresh once it is allowed.
    template <class Engine, class Operation, class... Arguments>
    ResultCode RunCounted(const std::weak_ptr<Engine>& engine, const CCallRule& rule, Operation operation,
                          Arguments&&... arguments);

    /// Asks how many rows the query selects.
    template <class Engine, class Operation, class... Arguments>
    std::int32_t CountRows(const std::weak_ptr<Engine>& engine, Operation operation, const Arguments&... arguments);

    /// Replaces the page with a window of the rows that the query selects.
    template <class Engine, class Operation, class... Arguments>
    ResultCode FetchPage(const std::weak_ptr<Engine>& engine, CCallRule rule, ListWindow window, Operation operation,
                         const Arguments&... arguments);

    Query m_query;
    TerminalCounts m_counts;

private:
    std::vector<Row> m_page;
};

}  // namespace gk::sdk
