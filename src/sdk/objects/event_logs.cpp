#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/twins.h"
#include "sdk/login_event_log.h"
#include "sdk/system_event_log.h"

namespace gk::sdk {

template <class Engine, class Entry>
std::int32_t CBasicLoginEventLog<Engine, Entry>::get_LoginLogCount() {
    return this->CountRows(m_engine, &Engine::GetLoginLogCount, m_scope);
}

template <class Engine, class Entry>
ResultCode CBasicLoginEventLog<Engine, Entry>::GetLoginLogList(std::int32_t index, std::int32_t count) {
    return this->FetchPage(m_engine, PVREQ_GET_LOGIN_LOG_LIST, {index, count}, &Engine::GetLoginLogList, m_scope);
}

template <class Engine, class Entry>
ResultCode CBasicLoginEventLog<Engine, Entry>::GetLoginLogListAfterChecked(std::int32_t index, std::int32_t count,
                                                                           std::int32_t checked) {
    return this->FetchPage(m_engine, PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, {index, count},
                           &Engine::GetLoginLogListAfterChecked, checked);
}

template <class Engine, class Entry>
ResultCode CBasicLoginEventLog<Engine, Entry>::GetLoginEventLog(std::int32_t logIndex) {
    return this->Run(m_engine, PVREQ_GET_LOGIN_EVENT_LOG, [&](Engine& engine) {
        this->m_entry = {};
        return engine.GetLoginEventLog(logIndex, this->m_entry);
    });
}

template <class Engine, class Entry>
ResultCode CBasicLoginEventLog<Engine, Entry>::DeleteLoginEventLog(OleDate from, OleDate to) {
    return this->Run(m_engine, PVREQ_DELETE_LOGIN_EVENT_LOG, &Engine::DeleteLoginEventLog, from, to);
}

template class CBasicLoginEventLog<CSdkRequestEngine, GKDB_LOGINLOGINFO>;
template class CBasicLoginEventLog<CEntRequestEngine, GKDB_LOGINLOGINFOENT>;

ResultCode CLoginEventLog::SaveTextLog(TextArgument path, bool eachDate) {
    return Send(m_engine, CCallRule(PVREQ_SAVE_TEXT_LOG).Check(path.Filled()), path, m_query, eachDate);
}

template <class Engine, class Entry>
std::int32_t CBasicSystemEventLog<Engine, Entry>::get_SystemLogCount() {
    return this->CountRows(m_engine, &Engine::GetSystemLogCount);
}

template <class Engine, class Entry>
ResultCode CBasicSystemEventLog<Engine, Entry>::GetSystemLogList(std::int32_t index, std::int32_t count) {
    return this->FetchPage(m_engine, PVREQ_GET_SYSTEM_LOG_LIST, {index, count}, &Engine::GetSystemLogList);
}

template <class Engine, class Entry>
ResultCode CBasicSystemEventLog<Engine, Entry>::GetSystemEventLog(std::int32_t logIndex) {
    return this->Run(m_engine, PVREQ_GET_SYSTEM_EVENT_LOG, [&](Engine& engine) {
        this->m_entry = {};
        return engine.GetSystemEventLog(logIndex, this->m_entry);
    });
}

template <class Engine, class Entry>
ResultCode CBasicSystemEventLog<Engine, Entry>::DeleteSystemEventLog(OleDate from, OleDate to) {
    return this->Run(m_engine, PVREQ_DELETE_SYSTEM_EVENT_LOG, &Engine::DeleteSystemEventLog, from, to);
}

template class CBasicSystemEventLog<CSdkRequestEngine, GKDB_SYSLOGINFO>;
template class CBasicSystemEventLog<CEntRequestEngine, GKDB_SYSLOGINFOENT>;

}  // namespace gk::sdk
