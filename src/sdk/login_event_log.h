#pragma once

#include "protocol/login_log_records.h"
#include "protocol/terminal_model.h"
#include "sdk/event_log.h"

namespace gk::sdk {

/// A row of the access log. `LoginLogListType` tells which columns each list has.
class GK_EXPORT CLoginEventLogList : public CEventLogRow {
public:
    using CEventLogRow::CEventLogRow;

    NodeId get_NodeID() const { return Number(Column::NodeID); }
    std::int32_t get_AuthType() const { return Number(Column::AuthType); }
    std::int32_t get_AuthResult() const { return Number(Column::AuthResult); }
    std::int32_t get_FunctionNo() const { return Number(Column::FunctionNo); }
    std::string get_Department() const { return Text(Column::Department); }
    OleDate get_SaveTime() const { return Date(Column::SaveTime); }
    std::int32_t get_Checked() const { return Number(Column::Checked); }
    std::string get_NodeName() const { return Text(Column::NodeName); }
    std::string get_Reserved() const { return Text(Column::Reserved); }

    /// 0 where there is only one server.
    std::int32_t get_ServerID() const { return Number(Column::ServerID); }
};

/// The members of an access log object that do not depend on how many servers there are.
template <class Engine, class Entry>
class CBasicLoginEventLog : public CEventLog<GKDB_LOGINLOGQUERY, CLoginEventLogList, Entry> {
public:
    explicit CBasicLoginEventLog(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    std::int32_t get_SearchAuthType() const { return this->m_query.searchauthtype; }
    void put_SearchAuthType(std::int32_t kind) { this->m_query.searchauthtype = kind; }
    ResultFilter get_SearchAuthResult() const { return this->m_query.searchauthresult; }
    void put_SearchAuthResult(ResultFilter filter) { this->m_query.searchauthresult = filter; }
    LoginLogDate get_SearchDateType() const { return this->m_query.searchdatetype; }
    void put_SearchDateType(LoginLogDate type) { this->m_query.searchdatetype = type; }
    CheckedFilter get_SearchChecked() const { return this->m_query.searchchecked; }
    void put_SearchChecked(CheckedFilter filter) { this->m_query.searchchecked = filter; }

    std::int32_t get_LoginLogCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0.
    ResultCode GetLoginLogList(std::int32_t index, std::int32_t count);

    /// The same for the first three list types, and every row that is fetched is marked with `checked`.
    ResultCode GetLoginLogListAfterChecked(std::int32_t index, std::int32_t count, std::int32_t checked);

    /// Replaces the current entry, which is empty after a failure.
    ResultCode GetLoginEventLog(std::int32_t logIndex);
    NodeId get_NodeID() const { return this->m_entry.nodeid; }
    std::int32_t get_AuthType() const { return this->m_entry.authtype; }
    std::int32_t get_AuthResult() const { return this->m_entry.authresult; }
    std::int32_t get_OpenResult() const { return this->m_entry.openresult; }
    std::int32_t get_FunctionNo() const { return this->m_entry.functionno; }
    OleDate get_SaveTime() const { return this->m_entry.slogtime; }
    std::int32_t get_Checked() const { return this->m_entry.Checked; }

    ResultCode DeleteLoginEventLog(OleDate from, OleDate to);

protected:
    std::weak_ptr<Engine> m_engine;
    std::int32_t m_scope = 0;
};

extern template class GK_EXPORT CBasicLoginEventLog<CSdkRequestEngine, GKDB_LOGINLOGINFO>;

/// The access log.
class GK_EXPORT CLoginEventLog final : public CBasicLoginEventLog<CSdkRequestEngine, GKDB_LOGINLOGINFO> {
public:
    using CBasicLoginEventLog::CBasicLoginEventLog;

    const TypeInfo& GetTypeInfo() const override;

    /// The privilege to whose scope counts and lists are limited, when it has one.
    void put_AdminPrivID(std::int32_t privilege) { m_scope = privilege; }

    /// Has the server write what the query selects to a file on its own machine, or to one for each day. Raises
    /// `OnServerSavingTextLog` meanwhile.
    ResultCode SaveTextLog(TextArgument path, bool eachDate);
};

}  // namespace gk::sdk
