#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "db/storage/statement.h"

namespace gk::db {

struct DataSource {
    std::string name;  ///< An ODBC data source or, when it holds a slash, the path of a SQLite file.
    std::string user;
    std::string password;

    bool IsFile() const { return name.find('/') != std::string::npos; }
};

/// Which file a path stands for: the same pair is the same file, wherever it has been moved to.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// Nothing when there is no file at the path.
std::optional<FileIdentity> IdentityOf(const std::string& path);

struct ConnectionOptions {
    std::chrono::seconds loginTimeout{15};
    bool autoCommit = false;
    /// For a file in write-ahead mode: its commits do not sync the journal, which their caller must have synced before
    /// it counts on them (`CJournalSync`).
    bool leavesSyncs = false;
};

/// One ODBC connection, for one thread at a time. What is not committed when it is destroyed is rolled back. Failures
/// are thrown as `CFailure`.
class CConnection {
public:
    /// Never creates a missing database, and opens a file only when it and the files beside it can be written: a
    /// connection that could not write would leave them, not writable either, for the next one to fail on.
    explicit CConnection(const DataSource& source, const ConnectionOptions& options = {});
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection();

    const Dialect& GetDialect() const { return *m_dialect; }
    void* NativeHandle() const { return m_connection.Get(); }

    /// The rows must be dropped before the transaction ends. An engine that keeps compiled statements across
    /// transactions has each text compiled once, and a text that runs again meanwhile compiled anew.
    CStatement Query(const Sql& sql) const;

    /// Comes first in a transaction that may read before it writes, so that it waits for other processes' writers.
    void BeginWriting() const;

    /// Returns the number of rows that it changed.
    std::int64_t Execute(const Sql& sql);

    /// Runs a statement that changes the schema, with the type names of `Dialect::Define`.
    void Define(std::string_view definition);

    /// Whether the open transaction has changed anything.
    bool HasChanges() const { return m_hasChanges; }

    void Commit();

    /// Whether a commit leaves the journal's sync to the caller.
    bool LeavesSyncs() const { return m_leavesSyncs; }

    /// Also what a finished read needs: until then it keeps looking at the state that it began with.
    void RollBack();

private:
    /// Null when the text must be compiled anew.
    PreparedStatement* Prepared(const std::string& text) const;
    void Connect(const DataSource& source);
    bool LeaveSyncs();
    void EndTransaction(std::int16_t completion);
    bool IsDead() const;

    COdbcHandle m_environment;
    COdbcHandle m_connection;
    const Dialect* m_dialect = nullptr;
    bool m_hasChanges = false;
    bool m_leavesSyncs = false;
    /// By their texts. After the connection, so that they go before it.
    mutable std::unordered_map<std::string, std::unique_ptr<PreparedStatement>> m_prepared;
};

}  // namespace gk::db
