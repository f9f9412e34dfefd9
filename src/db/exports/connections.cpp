#include "db/api/connections.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>

#include "db/core/guard.h"
#include "db/core/module.h"
#include "db/core/trace.h"
#include "db/storage/upgrade.h"

namespace gk::db {
namespace {

constexpr std::uint32_t kMinPathBuffer = 260;
constexpr std::size_t kMaxCallerTraceLine = 298;

/// Clears the buffer and copies as much as fits in front of a terminator.
void CopyText(std::string_view text, char* buffer, std::uint32_t size) {
    std::fill_n(buffer, size, '\0');
    std::ranges::copy(CutText(text, size - 1), buffer);
}

/// Settings that cannot be read are reported as `failure`.
std::shared_ptr<CInstallation> CurrentInstallation(ResultCode failure) {
    try {
        return CGKDBSvrApp::Instance().Installation();
    } catch (const CSettingsError& problem) {
        throw CFailure(failure, problem.what());
    }
}

ResultCode Connect(GKDB_HANDLE* handle, const std::function<DataSource(const Profile&)>& choose, bool isMain) {
    return Guard([&] {
        Required(handle) = nullptr;
        const std::shared_ptr<CInstallation> installation = CurrentInstallation(GKDBSVR_ERR_SQLCONNECT);
        const DataSource source = choose(installation->GetProfile());
        *handle = CGKDBSvrApp::Instance().Add(std::make_shared<CSession>(installation, source, isMain));
    });
}

void Backup(const DataSource& source, const Path& target) {
    std::error_code missing;
    Require(!std::filesystem::equivalent(source.name, target, missing));
    const Path unfinished = target.string() + ".partial";
    try {
        OpenFile(unfinished, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, kPrivateFile);
        // It cannot run inside a transaction, and on a connection of its own it holds nobody up.
        CConnection(source, {.autoCommit = true})
            .Query({"VACUUM INTO ?", {std::filesystem::absolute(unfinished).string()}});
        CommitFile(unfinished, target);
    } catch (...) {
        std::filesystem::remove(unfinished, missing);
        throw;
    }
}

std::int32_t StoredVersion(const CStore& store) {
    std::int32_t version = 0;
    store.LoadNumbers(HVGK_SYSTEM, {{"dbtype", &version}}, {});
    return version;
}

/// Half an upgrade must not wait for its caller's commit.
ResultCode Upgrade(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit, const StoreWork& work) {
    const ResultCode result = Write(handle, error, commit, work);
    if (result != kOk) GKDB_EndTransaction(handle, kRollBack);
    return result;
}

}  // namespace

ResultCode GKDB_ConnectToODBC(GKDB_HANDLE* handle, const char* source, const char* user, const char* password) {
    const auto resolve = [&](const Profile& profile) { return profile.Resolve(source, user, password); };
    return Connect(handle, resolve, source == nullptr);
}

ResultCode GKDB_ConnectToLogDatabase(GKDB_HANDLE* handle) {
    return Connect(handle, &Profile::log, false);
}

ResultCode GKDB_ConnectToAttendanceDatabase(GKDB_HANDLE* handle) {
    return Connect(handle, &Profile::attendance, false);
}

ResultCode GKDB_CloseODBC(GKDB_HANDLE handle) {
    return Guard([&] { CGKDBSvrApp::Instance().Remove(handle)->Close(); });
}

ResultCode GKDB_EndTransaction(GKDB_HANDLE handle, std::int32_t commit) {
    return Guard([&] {
        CGKDBSvrApp::Instance().Find(handle)->EndTransaction(commit != kRollBack, commit != kCommitBeforeDisk);
    });
}

ResultCode GKDB_AwaitCommits(GKDB_HANDLE handle) {
    return Guard([&] { CGKDBSvrApp::Instance().Find(handle)->AwaitCommits(); });
}

ResultCode GKDB_IsWriterWaiting(GKDB_HANDLE handle, std::int32_t* waiting) {
    return Guard([&] { Required(waiting) = CGKDBSvrApp::Instance().Find(handle)->IsWriterWaiting() ? 1 : 0; });
}

ResultCode GKDB_UseClock(GKDB_HANDLE handle, const CClock* clock) {
    return Read(handle, nullptr, [&](const CStore& store) { store.Session().UseClock(Required(clock)); });
}

ResultCode GKDB_ProbeDatabase(std::int32_t timeoutSeconds) {
    return Guard([&] {
        Require(timeoutSeconds > 0);
        const CConnection probe(CurrentInstallation(GKDBSVR_ERR_SQLCONNECT)->GetProfile().main,
                                {.loginTimeout = std::chrono::seconds(timeoutSeconds)});
    });
}

ResultCode GKDB_CheckProgress(std::int32_t boundSeconds, char* reason, std::uint32_t size) {
    return Guard([&] {
        Require(boundSeconds > 0 && (reason == nullptr || size > 0));
        const std::shared_ptr<CInstallation> installation = CGKDBSvrApp::Instance().OpenInstallation();
        if (!installation) return;
        const auto stall = installation->FindStall(std::chrono::seconds(boundSeconds));
        if (!stall) return;
        const std::string text =
            fmt::format("The database has not answered for {} seconds: {}",
                        std::chrono::duration_cast<std::chrono::seconds>(stall->second).count(), stall->first);
        if (reason) CopyText(text, reason, size);
        throw CFailure(GKDBSVR_ERR_CONNECTION_LOST, text);
    });
}

ResultCode GKDB_CheckDatabase(GKDB_HANDLE handle, std::int32_t thorough) {
    return Guard([&] {
        const std::shared_ptr<CSession> session = CGKDBSvrApp::Instance().Find(handle);
        thorough ? session->CheckIntegrity() : session->CheckFile();
    });
}

ResultCode GKDB_BackupDatabase(GKDB_HANDLE handle, const char* path, GKDB_ERRORINFO* error) {
    return WithoutLocks(handle, error, [&](const CSession& session) {
        Require(!TextOrEmpty(path).empty() && session.Source().IsFile() &&
                session.Installation().GetProfile().kind == DatabaseKind::File);
        // Its connection would open whatever file stands at the path, and take the old file's journals for its own.
        session.CheckFile();
        Backup(session.Source(), path);
    });
}

ResultCode GKDB_GetMDBPath(char* buffer, std::uint32_t size) {
    return Guard([&] {
        Require(buffer && size >= kMinPathBuffer);
        const std::string path = CurrentInstallation(GKDBSVR_ERR_GETMDBPATH)->GetProfile().file.name;
        Require(path.size() < size && std::filesystem::is_regular_file(path), GKDBSVR_ERR_GETMDBPATH);
        CopyText(path, buffer, size);
    });
}

char* GKDB_GetLastErrorString(char* buffer, std::uint32_t size) {
    if (buffer && size > 0) Guard([&] { CopyText(CGKDBSvrApp::Instance().LastError(), buffer, size); });
    return buffer;
}

void ExportEventLogInfoLog(const char* text, std::uint32_t code) {
    Guard([&] {
        const std::string line = fmt::format("{}, Return = {:x} ", TextOrEmpty(text), code);
        Trace(CHome::FromEnvironment(), kCallerTrace, CutText(line, kMaxCallerTraceLine));
    });
}

ResultCode GKDB_GetListType(GKDB_HANDLE handle, GKDB_LISTHANDLE list) {
    std::int32_t type = 0;
    const ResultCode result = Read(handle, nullptr, [&](const CStore& store) { type = store.FindList(list).listType; });
    return result == kOk ? type : result;
}

ResultCode GKDB_GetDBVersion(GKDB_HANDLE handle, std::int32_t* version, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(version != nullptr);
        *version = StoredVersion(store);
    });
}

ResultCode GKDB_UpdateDatabase(GKDB_HANDLE handle, std::uint32_t target, GKDB_ERRORINFO* error, std::int32_t commit) {
    return Upgrade(handle, error, commit, [&](const CStore& store) {
        Require(std::in_range<std::int32_t>(target));
        const auto version = static_cast<std::int32_t>(target);
        const std::int32_t stored = StoredVersion(store);
        if (stored >= version) return;
        UpgradeSchema(store.Connection(), store.Kind(), stored);
        store.UpdateExisting(HVGK_SYSTEM, {{"dbtype", version}}, {});
        store.ChangesAtCommit().dbtype = version;
    });
}

ResultCode GKDB_UpdateDatabaseExt(GKDB_HANDLE main, GKDB_HANDLE log, std::uint32_t, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    std::optional<std::int32_t> stored;
    const ResultCode result = Read(main, error, [&](const CStore& store) {
        CGKDBSvrApp::Instance().Find(log);
        if (store.Kind() == DatabaseKind::File) stored = StoredVersion(store);
    });
    if (!stored) return result;
    return Upgrade(log, error, commit, [&](const CStore& store) { UpgradeLogSchema(store.Connection(), *stored); });
}

}  // namespace gk::db
