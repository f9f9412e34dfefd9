#pragma once

#include "protocol/system_log_records.h"
#include "sdk/event_log.h"

namespace gk::sdk {

class GK_EXPORT CSystemEventLogList : public CEventLogRow {
public:
    using CEventLogRow::CEventLogRow;

    std::int32_t get_Source() const { return Number(Column::Source); }
    SystemCategory get_Category() const { return As<SystemCategory>(Column::Category); }
    SystemAction get_Action() const { return As<SystemAction>(Column::Action); }
    ResultCode get_Result() const { return As<ResultCode>(Column::Result); }

    /// The server that the event concerns; 0 where there is only one.
    std::int32_t get_Source2() const { return Number(Column::ServerID); }
};

/// The log of what operators and the server did.
template <class Engine, class Entry>
class CBasicSystemEventLog : public CEventLog<GKDB_SYSLOGQUERY, CSystemEventLogList, Entry> {
public:
    explicit CBasicSystemEventLog(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    SystemCategory get_SearchCategory() const { return this->m_query.searchcategory; }
    void put_SearchCategory(SystemCategory category) { this->m_query.searchcategory = category; }
    ResultFilter get_SearchResult() const { return this->m_query.searchresult; }
    void put_SearchResult(ResultFilter filter) { this->m_query.searchresult = filter; }

    std::int32_t get_SystemLogCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0.
    ResultCode GetSystemLogList(std::int32_t index, std::int32_t count);

    /// Replaces the current entry, which is empty after a failure.
    ResultCode GetSystemEventLog(std::int32_t logIndex);
    std::int32_t get_Source() const { return this->m_entry.source; }
    SystemCategory get_Category() const { return this->m_entry.category; }
    SystemAction get_Action() const { return this->m_entry.logaction; }
    ResultCode get_Result() const { return this->m_entry.result; }
    std::string get_Detail() const { return this->m_entry.detail.String(); }

    ResultCode DeleteSystemEventLog(OleDate from, OleDate to);

private:
    std::weak_ptr<Engine> m_engine;
};

extern template class GK_EXPORT CBasicSystemEventLog<CSdkRequestEngine, GKDB_SYSLOGINFO>;

class GK_EXPORT CSystemEventLog final : public CBasicSystemEventLog<CSdkRequestEngine, GKDB_SYSLOGINFO> {
public:
    using CBasicSystemEventLog::CBasicSystemEventLog;

    const TypeInfo& GetTypeInfo() const override;
};

}  // namespace gk::sdk
