#pragma once

#include <functional>
#include <new>

#include "sdk/collection.h"
#include "sdk/engine/call_rule.h"
#include "sdk/engine/sdk_request_engine.h"

// The course that every member takes. Only the library's own sources need it.

namespace gk::sdk {

/// The rule of a question that needs no right.
template <class Engine>
CCallRule RuleToAsk() {
    return CCallRule(Engine::kToAsk).OrFirstRun();
}

template <class Engine, class Operation, class... Arguments>
ResultCode CClientObject::Run(const std::weak_ptr<Engine>& engine, const CCallRule& rule, Operation operation,
                              Arguments&&... arguments) {
    const auto self = KeepAlive();
    const std::shared_ptr<Engine> held = engine.lock();
    if (!held) return Refuse(GKPVAPI_ERROR_INVALIDHANDLE);
    const CCallerGate::CEntry entry = held->Admit();
    // Not stored on the object: what it holds belongs to the call that runs on the other thread.
    if (!entry) return GKPVAPI_ERROR_SENDMSGFAIL;
    if (const ResultCode refusal = rule.Judge(held->Login())) return Refuse(refusal);
    try {
        return Report(std::invoke(operation, *held, std::forward<Arguments>(arguments)...));
    } catch (const std::bad_alloc&) {
        return Refuse(GKPVAPI_ERROR_CREATEOBJECTFAIL);
    }
}

template <class Engine, class... Arguments>
ResultCode CClientObject::Send(const std::weak_ptr<Engine>& engine, const CCallRule& rule,
                               const Arguments&... arguments) {
    return Run(engine, rule, [&](Engine& held) { return held.Route().Call(rule.Request(), arguments...).Result(); });
}

template <class Query, class Row>
template <class Engine, class Operation, class... Arguments>
ResultCode CCollection<Query, Row>::RunCounted(const std::weak_ptr<Engine>& engine, const CCallRule& rule,
                                               Operation operation, Arguments&&... arguments) {
    return Run(engine, rule, [&](Engine& held) {
        m_counts = {};
        return std::invoke(operation, held, std::forward<Arguments>(arguments)...);
    });
}

template <class Query, class Row>
template <class Engine, class Operation, class... Arguments>
std::int32_t CCollection<Query, Row>::CountRows(const std::weak_ptr<Engine>& engine, Operation operation,
                                                const Arguments&... arguments) {
    std::int32_t count = 0;
    return Run(engine, RuleToAsk<Engine>(), operation, m_query, arguments..., count) == kOk ? std::max(count, 0) : 0;
}

template <class Query, class Row>
template <class Engine, class Operation, class... Arguments>
ResultCode CCollection<Query, Row>::FetchPage(const std::weak_ptr<Engine>& engine, CCallRule rule, ListWindow window,
                                              Operation operation, const Arguments&... arguments) {
    m_counts = {};
    return Run(engine, rule.Check(window.first >= 0 && window.count >= 1), [&](Engine& held) {
        m_page.clear();
        RowBlock rows;
        const ResultCode code = std::invoke(operation, held, m_query, arguments..., window, rows);
        if (code == kOk) m_page = rows.ToPage<Row>();
        return code;
    });
}

}  // namespace gk::sdk
