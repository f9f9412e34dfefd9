#include "db/storage/connection.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/storage/checkpointer.h"

namespace gk::db {
namespace {

/// Without NoCreat a path that cannot be opened would give an empty database. The time-out, in milliseconds, is for the
/// write lock of another process.
constexpr std::string_view kFileOptions = "NoCreat=1;JournalMode=WAL;SyncPragma=FULL;Timeout=10000";

/// The compiled statements that a connection keeps. Most texts recur, but those of lists name their pages and
/// those of several terminals their number, so the ones not in use are dropped when there are more.
constexpr std::size_t kMostPrepared = 64;

SQLPOINTER AsAttribute(std::uintptr_t number) {
    return reinterpret_cast<SQLPOINTER>(number);  // NOLINT(performance-no-int-to-ptr): as ODBC wants it.
}

SQLCHAR* AsOdbcText(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

/// SQLite counts the memory of all its connections under one lock unless told otherwise before it starts, so every
/// allocation of one connection could wait for another's: a writer of uploads would wait for each console's reads.
/// Told once, before the first connection; the driver loads the same library.
void ConfigureSqlite() {
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

COdbcHandle NewEnvironment() {
    ConfigureSqlite();
    COdbcHandle environment(SQL_HANDLE_ENV, nullptr, GKDBSVR_ERR_SQLALLOCENV);
    const SQLRETURN outcome = SQLSetEnvAttr(environment.Get(), SQL_ATTR_ODBC_VERSION, AsAttribute(SQL_OV_ODBC3), 0);
    Require(SQL_SUCCEEDED(outcome), GKDBSVR_ERR_SQLALLOCENV);
    return environment;
}

void SetAttribute(const COdbcHandle& connection, SQLINTEGER attribute, std::uintptr_t value) {
    const SQLRETURN outcome = SQLSetConnectAttr(connection.Get(), attribute, AsAttribute(value), SQL_IS_UINTEGER);
    Require(SQL_SUCCEEDED(outcome), GKDBSVR_ERR_SQLSETCONNECTATTR);
}

std::string EngineName(const COdbcHandle& connection) {
    std::array<char, SQL_MAX_OPTION_STRING_LENGTH> name{};
    SQLSMALLINT length = 0;
    SQLGetInfo(connection.Get(), SQL_DBMS_NAME, name.data(), name.size() - 1, &length);
    return name.data();
}

CFailure ConnectFailure(const DataSource& source, std::string_view reason) {
    return CFailure(GKDBSVR_ERR_SQLCONNECT, fmt::format("Cannot open the database {}: {}", source.name, reason));
}

/// The first of the files that a connection writes, or the folder in which it creates them, that this process may
/// not write. SQLite gives its journals the mode of the database, so one that was opened read-only leaves read-only
/// journals behind.
std::optional<std::string> FirstUnwritable(const std::string& database) {
    const std::filesystem::path folder = std::filesystem::absolute(database).parent_path();
    for (const std::string& path : {database, database + "-wal", database + "-shm", folder.string()}) {
        const bool exists = access(path.c_str(), F_OK) == 0;
        if ((exists || path == folder.string()) && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            return fmt::format("{} cannot be written: {}", path, std::generic_category().message(errno));
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{.device = status.st_dev, .inode = status.st_ino};
}

CConnection::CConnection(const DataSource& source, const ConnectionOptions& options)
    : m_environment(NewEnvironment()), m_connection(SQL_HANDLE_DBC, m_environment.Get(), GKDBSVR_ERR_SQLALLOCCONNECT) {
    if (!source.IsFile()) SetAttribute(m_connection, SQL_ATTR_LOGIN_TIMEOUT, options.loginTimeout.count());
    Connect(source);
    m_dialect = &FindDialect(EngineName(m_connection));
    // Before the first transaction, which SQLite's safety level must not change within.
    if (options.leavesSyncs && source.IsFile()) m_leavesSyncs = LeaveSyncs();
    SetAttribute(m_connection, SQL_ATTR_AUTOCOMMIT, options.autoCommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
}

CConnection::~CConnection() {
    SQLEndTran(SQL_HANDLE_DBC, m_connection.Get(), SQL_ROLLBACK);
}

void CConnection::Connect(const DataSource& source) {
    SQLRETURN outcome = SQL_ERROR;
    if (source.IsFile()) {
        // The driver knows no quoting, so the rest of such a path would be taken for options.
        if (source.name.find(';') != std::string::npos) throw ConnectFailure(source, "the path holds a semicolon");
        // The driver says only that it failed, which tells an installation that was never set up from nothing.
        std::error_code error;
        if (!std::filesystem::exists(source.name, error) && !error) {
            throw ConnectFailure(source, "the file does not exist");
        }
        if (const auto unwritable = FirstUnwritable(source.name)) throw ConnectFailure(source, *unwritable);
        const std::string text = fmt::format("Driver=SQLite3;Database={};{}", source.name, kFileOptions);
        outcome = SQLDriverConnect(m_connection.Get(), nullptr, AsOdbcText(text), SQL_NTS, nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
    } else {
        outcome = SQLConnect(m_connection.Get(), AsOdbcText(source.name), SQL_NTS, AsOdbcText(source.user), SQL_NTS,
                             AsOdbcText(source.password), SQL_NTS);
    }
    if (!SQL_SUCCEEDED(outcome)) {
        throw ConnectFailure(source, m_connection.ReadDiagnostics().value_or(Diagnostics{}).message);
    }
}

/// Only a journal written ahead keeps a commit whole without its own sync; any other keeps syncing at each commit. The
/// copies of the journal into the file are left to a `CCheckpointer` as well, but for a last resort.
bool CConnection::LeaveSyncs() {
    CStatement mode(m_connection, *m_dialect, {"PRAGMA journal_mode"});
    if (!mode.Next() || mode.ReadText() != "wal") return false;
    const CStatement level(m_connection, *m_dialect, {"PRAGMA synchronous = NORMAL"});
    const CStatement copies(m_connection, *m_dialect,
                            {fmt::format("PRAGMA wal_autocheckpoint = {}", CCheckpointer::kFramesBeforeOwnCopy)});
    return true;
}

CStatement CConnection::Query(const Sql& sql) const {
    if (PreparedStatement* prepared = m_dialect->keepsPrepared ? Prepared(sql.text) : nullptr) {
        return {*prepared, *m_dialect, sql};
    }
    return {m_connection, *m_dialect, sql};
}

PreparedStatement* CConnection::Prepared(const std::string& text) const {
    if (const auto found = m_prepared.find(text); found != m_prepared.end()) {
        return found->second->inUse ? nullptr : found->second.get();
    }
    if (m_prepared.size() >= kMostPrepared) {
        std::erase_if(m_prepared, [](const auto& each) { return !each.second->inUse; });
    }
    auto prepared = std::make_unique<PreparedStatement>(
        PreparedStatement{.handle = COdbcHandle(SQL_HANDLE_STMT, m_connection.Get(), GKDBSVR_ERR_SQLALLOCSTMT)});
    auto* const odbcText = reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
    // One that does not compile is run on a handle of its own, which reports why.
    if (!SQL_SUCCEEDED(SQLPrepare(prepared->handle.Get(), odbcText, SQL_NTS))) return nullptr;
    return m_prepared.emplace(text, std::move(prepared)).first->second.get();
}

void CConnection::BeginWriting() const {
    if (!m_dialect->writeLock.empty()) Query({std::string(m_dialect->writeLock)});
}

std::int64_t CConnection::Execute(const Sql& sql) {
    const std::int64_t changed = Query(sql).ChangedRows();
    if (changed != 0) m_hasChanges = true;
    return changed;
}

void CConnection::Define(std::string_view definition) {
    // Compiled once, as it runs once.
    const CStatement statement(m_connection, *m_dialect, {m_dialect->Define(definition)});
    m_hasChanges = true;
}

void CConnection::Commit() {
    EndTransaction(SQL_COMMIT);
    // PostgreSQL's driver reports success for a commit that it had no link to send.
    if (IsDead()) throw CFailure(GKDBSVR_ERR_SQLENDTRAN, "The link to the database was lost before the commit");
}

void CConnection::RollBack() {
    EndTransaction(SQL_ROLLBACK);
}

void CConnection::EndTransaction(std::int16_t completion) {
    m_hasChanges = false;
    const SQLRETURN outcome = SQLEndTran(SQL_HANDLE_DBC, m_connection.Get(), completion);
    if (!SQL_SUCCEEDED(outcome)) throw CDriverFailure(GKDBSVR_ERR_SQLENDTRAN, m_connection.ReadDiagnostics());
}

bool CConnection::IsDead() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    SQLGetConnectAttr(m_connection.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr);
    return dead == SQL_CD_TRUE;
}

}  // namespace gk::db
