#pragma once

#include "platform/ole_date.h"
#include "sdk/collection.h"
#include "sdk/row.h"

namespace gk::sdk {

/// What the rows of both logs have.
class GK_EXPORT CEventLogRow : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    /// The event's number in its log.
    std::int32_t get_index() const { return Number(Column::LogIndex); }
    OleDate get_EventTime() const { return Date(Column::EventTime); }
    std::string get_UserID() const { return Text(Column::UserID); }
    std::string get_UserName() const { return Text(Column::UserName); }
};

/// What the objects of both logs have: a query over a range of time, and one current entry.
template <class Query, class Row, class Entry>
class GK_EXPORT CEventLog : public CCollection<Query, Row> {
public:
    /// Both ends belong to the range.
    OleDate get_SearchFromDate() const { return this->m_query.fromdate; }
    void put_SearchFromDate(OleDate date) { this->m_query.fromdate = date; }
    OleDate get_SearchToDate() const { return this->m_query.todate; }
    void put_SearchToDate(OleDate date) { this->m_query.todate = date; }

    std::int32_t get_index() const { return m_entry.logindex; }
    OleDate get_EventTime() const { return m_entry.logtime; }
    std::string get_UserID() const { return m_entry.userid.String(); }

protected:
    Entry m_entry;
};

}  // namespace gk::sdk
