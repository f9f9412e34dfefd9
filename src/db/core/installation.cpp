#include "db/core/installation.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "db/core/trace.h"
#include "db/storage/tables.h"
#include "protocol/setting_names.h"

namespace gk::db {
namespace {

constexpr std::chrono::seconds kProbeLoginTimeout{2};

std::string KeyOf(const DataSource& source) {
    return source.IsFile() ? std::filesystem::weakly_canonical(source.name).string() : source.name;
}

}  // namespace

void CInstallation::Refresh(const CConnection& connection) {
    const CLock lock(m_schemaMutex);
    CStatement row = connection.Query(SelectStatement("useridlen, dbtype", HVGK_SYSTEM));
    Require(row.Next(GKDBSVR_ERR_SQLFETCH), GKDBSVR_ERR_NODATA_QUERIED);
    Store({.useridlen = row.ReadNumber(), .dbtype = row.ReadNumber()});
}

void CInstallation::Apply(const SchemaChanges& changes) {
    if (!changes.useridlen && !changes.dbtype) return;
    const CLock lock(m_schemaMutex);
    Store(changes);
}

void CInstallation::Store(const SchemaChanges& changes) {
    // Callers size their buffers for the longest id, whatever the database says.
    if (changes.useridlen) m_useridlen = std::clamp(*changes.useridlen, kMinUserIdLength, kMaxUserIdLength);
    if (changes.dbtype) m_dbtype = *changes.dbtype;
}

void CInstallation::CheckKey(const CConnection& connection) {
    if (m_keyChecked || m_profile.kind != DatabaseKind::File) return;
    const std::optional<std::string> sample = CPasswordSeal::FindSealed(connection);
    try {
        const CPasswordSeal& seal = Seal();
        if (sample) seal.Open(*sample);
    } catch (const std::exception& problem) {
        throw CFailure(GKDBSVR_ERR_SQLCONNECT, problem.what());
    }
    m_keyChecked = true;
}

const CPasswordSeal& CInstallation::Seal() {
    const CLock lock(m_mutex);
    if (!m_seal) m_seal.emplace(m_profile.keyFile);
    return *m_seal;
}

CWriterGate& CInstallation::GateOf(const DataSource& source) {
    const std::string key = KeyOf(source);
    const CLock lock(m_mutex);
    return m_gates[key];
}

CJournalSync& CInstallation::JournalOf(const DataSource& source) {
    const std::string key = KeyOf(source);
    const CLock lock(m_mutex);
    // SQLite keeps the journal beside the file that the path leads to.
    return m_journals.try_emplace(key, key).first->second;
}

CCheckpointer& CInstallation::CheckpointerOf(const DataSource& source) {
    const std::string key = KeyOf(source);
    const CLock lock(m_mutex);
    return m_checkpointers.try_emplace(key, key).first->second;
}

std::shared_ptr<SharedWriter> CInstallation::WriterOf(const DataSource& source, const FileIdentity& file) {
    const std::string key = KeyOf(source);
    const CLock lock(m_mutex);
    std::weak_ptr<SharedWriter>& slot = m_writers[key];
    std::shared_ptr<SharedWriter> writer = slot.lock();
    if (!writer || writer->file != file) {
        writer = std::make_shared<SharedWriter>(file);
        slot = writer;
    }
    return writer;
}

CCallWatch& CInstallation::WatchOf(const DataSource& source) {
    const std::string key = KeyOf(source);
    const CLock lock(m_mutex);
    if (const auto found = m_watches.find(key); found != m_watches.end()) return found->second;
    const auto opened = m_openedFiles.emplace(key, std::make_shared<OpenedFile>()).first->second;
    // A fresh connection, with a short login time-out, tells a source that hangs from a call that takes long.
    const auto probe = [source, opened] {
        if (source.IsFile()) {
            std::optional<FileIdentity> identity;
            {
                const CLock held(opened->mutex);
                identity = opened->identity;
            }
            if (identity && IdentityOf(source.name) != identity) {
                throw CFailure(GKDBSVR_ERR_CONNECTION_LOST,
                               fmt::format("The database file {} has been deleted or replaced", source.name));
            }
        }
        CConnection connection(source, {.loginTimeout = kProbeLoginTimeout});
        connection.Query({"SELECT 1"});
    };
    return m_watches.try_emplace(key, SystemClock(), probe).first->second;
}

void CInstallation::NoteOpened(const DataSource& source, const FileIdentity& identity) {
    const std::string key = KeyOf(source);
    std::shared_ptr<OpenedFile> opened;
    {
        const CLock lock(m_mutex);
        const auto found = m_openedFiles.find(key);
        if (found == m_openedFiles.end()) return;
        opened = found->second;
    }
    const CLock lock(opened->mutex);
    if (!opened->identity) opened->identity = identity;
}

std::optional<std::pair<std::string, Duration>> CInstallation::FindStall(Duration bound) {
    std::vector<std::pair<std::string, CCallWatch*>> watches;
    {
        const CLock lock(m_mutex);
        for (auto& [key, watch] : m_watches) {
            watches.emplace_back(key, &watch);
        }
    }
    for (const auto& [key, watch] : watches) {
        if (const auto waited = watch->Stall(bound)) return std::pair(key, *waited);
    }
    return std::nullopt;
}

void CInstallation::TraceError(std::string_view line) const {
    if (m_profile.settings.Get(GK_DEBUG_DB) != 0) Trace(m_home, kErrorTrace, line);
}

}  // namespace gk::db
