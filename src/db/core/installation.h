#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "db/core/writer_gate.h"
#include "db/storage/call_watch.h"
#include "db/storage/checkpointer.h"
#include "db/storage/connection.h"
#include "db/storage/journal_sync.h"
#include "db/storage/password_seal.h"
#include "db/storage/profile.h"
#include "platform/mutex.h"
#include "protocol/user_records.h"

namespace gk::db {

/// What the module remembers of the options row. A change counts from its commit.
struct SchemaChanges {
    std::optional<std::int32_t> useridlen;
    std::optional<std::int32_t> dbtype;
};

/// The connection through which every session of one database file writes, so that no writer finds its page cache
/// emptied by another writer's commit, and no thread reads what another has not committed yet. Only the session that
/// holds the file's writer gate uses it, under its own mutex; the gate hands it from one to the next.
struct SharedWriter {
    explicit SharedWriter(const FileIdentity& opened) : file(opened) {}

    const FileIdentity file;  ///< A file that replaces it at the path has a writer of its own.
    std::optional<CConnection> connection;
};

/// What all open connections share. Safe for any thread.
class CInstallation {
public:
    /// Reads the settings. Throws `CSettingsError`.
    explicit CInstallation(const CHome& home) : m_home(home), m_profile(home) {}

    const CHome& Home() const { return m_home; }
    const Profile& GetProfile() const { return m_profile; }

    std::size_t UserIdLength() const { return m_useridlen; }
    std::int32_t SchemaVersion() const { return m_dbtype; }

    /// Reads both from the main database.
    void Refresh(const CConnection& connection);
    void Apply(const SchemaChanges& changes);

    /// Fails unless the key opens the passwords that the database holds, before any is sealed under a wrong one.
    void CheckKey(const CConnection& connection);
    const CPasswordSeal& Seal();

    CWriterGate& GateOf(const DataSource& source);

    /// Of a file source, keyed as the gates are.
    CJournalSync& JournalOf(const DataSource& source);
    CCheckpointer& CheckpointerOf(const DataSource& source);

    /// Of the file as a session of the source has opened it. It lasts as long as a session holds it.
    std::shared_ptr<SharedWriter> WriterOf(const DataSource& source, const FileIdentity& file);

    /// Of every connection to the source, since a database that stalls holds them all. One for each source, keyed as
    /// the gates are, so that a stalled log copy is not hidden by a main database that answers.
    CCallWatch& WatchOf(const DataSource& source);

    /// The file that a session of the source has opened. The first one counts: the source's probe opens nothing once
    /// another file stands at the path, since SQLite would take the old file's journals for those of the new one.
    void NoteOpened(const DataSource& source, const FileIdentity& identity);

    /// The first source that has stalled, with how long its oldest call has waited. Never waits for a database.
    std::optional<std::pair<std::string, Duration>> FindStall(Duration bound);

    /// Writes to the error trace when that is switched on.
    void TraceError(std::string_view line) const;

private:
    /// Shared with a probe, which may outlive the installation.
    struct OpenedFile {
        CMutex mutex;
        std::optional<FileIdentity> identity GK_GUARDED_BY(mutex);
    };

    void Store(const SchemaChanges& changes) GK_REQUIRES(m_schemaMutex);

    const CHome m_home;
    const Profile m_profile;

    CMutex m_schemaMutex;  ///< Keeps a refresh from putting back what a commit has just changed.
    std::atomic<std::size_t> m_useridlen = kMinUserIdLength;
    std::atomic<std::int32_t> m_dbtype = 0;

    std::atomic<bool> m_keyChecked = false;

    CMutex m_mutex;
    std::optional<CPasswordSeal> m_seal GK_GUARDED_BY(m_mutex);
    std::map<std::string, CWriterGate> m_gates GK_GUARDED_BY(m_mutex);
    std::map<std::string, CJournalSync> m_journals GK_GUARDED_BY(m_mutex);
    std::map<std::string, CCheckpointer> m_checkpointers GK_GUARDED_BY(m_mutex);
    std::map<std::string, std::weak_ptr<SharedWriter>> m_writers GK_GUARDED_BY(m_mutex);
    std::map<std::string, CCallWatch> m_watches GK_GUARDED_BY(m_mutex);  // Never removed, so references stay.
    std::map<std::string, std::shared_ptr<OpenedFile>> m_openedFiles GK_GUARDED_BY(m_mutex);  // Keyed as the watches.
};

}  // namespace gk::db
