#include "db/core/guard.h"

#include <fmt/format.h>

#include "db/core/module.h"

namespace gk::db {
namespace {

void Report(const CInstallation& installation, const CDriverFailure& failure, const FailureNote& note) {
    installation.TraceError(fmt::format("....{}....{}", failure.Step(), failure.what()));
    if (note.subject.empty() || (note.unexpectedOnly && failure.Code() != GKDBSVR_ERR_SQLEXECDIRECT)) return;
    installation.TraceError(fmt::format("{}ErrorState[{}]..ErrorString[{}]", note.subject, failure.Details().sqlstate,
                                        failure.Details().message));
}

ResultCode OnSession(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const FailureNote& note,
                     const std::function<void(CSession&)>& work) {
    return Guard([&] {
        const std::shared_ptr<CSession> session = CGKDBSvrApp::Instance().Find(handle);
        try {
            work(*session);
        } catch (const CDriverFailure& failure) {
            Report(session->Installation(), failure, note);
            if (error) {
                error->sqlstate = failure.Details().sqlstate;
                error->message = failure.Details().message;
            }
            throw;
        } catch (const CFailure&) {
            if (error && note.unexpectedOnly) *error = {};
            throw;
        }
    });
}

ResultCode Fail(ResultCode code, std::string_view text) {
    if (!text.empty()) CGKDBSvrApp::Instance().SetLastError(std::string(text));
    return code;
}

}  // namespace

ResultCode Guard(const std::function<void()>& work) {
    try {
        work();
        return kOk;
    } catch (const CFailure& failure) {
        return Fail(failure.Code(), failure.what());
    } catch (const std::exception& problem) {
        return Fail(GKDBSVR_ERR_UNKNOWN, problem.what());
    }
}

ResultCode WithoutLocks(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const std::function<void(const CSession&)>& work) {
    return OnSession(handle, error, {}, work);
}

ResultCode Read(GKDB_HANDLE handle, GKDB_ERRORINFO* error, const StoreWork& work) {
    return OnSession(handle, error, {}, [&](CSession& session) { session.Read([&] { work(CStore(session)); }); });
}

ResultCode Write(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit, const StoreWork& work) {
    return Write(handle, error, commit, {}, work);
}

ResultCode Write(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit, const FailureNote& note,
                 const StoreWork& work) {
    return OnSession(handle, error, note,
                     [&](CSession& session) { session.Write([&] { work(CStore(session)); }, commit != 0); });
}

}  // namespace gk::db
