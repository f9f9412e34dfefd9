#include "server/backup.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/logs/access_files.h"
#include "server/logs/output_files.h"
#include "server/observer.h"
#include "server/storage/database.h"

namespace gk::server {

CBackup::CBackup(const CClock& clock, const ServerSettings& settings, const COptions& options, const CHome& home)
    : m_clock(clock), m_settings(settings), m_options(options), m_home(home), m_thread(clock) {}

ResultCode CBackup::CopyDatabaseFile(const Path& target) const {
    if (m_settings.databaseKind != DatabaseKind::File) return GKSERVER_ERROR_BACKUPNOTSUPPORTED;

    CDatabase database;  // Its own connection, so that nobody waits for the snapshot.
    const bool copied =
        database.Open(m_clock) == kOk && db::GKDB_BackupDatabase(database.Handle(), target.c_str(), nullptr) == kOk;
    return copied ? kOk : GKSERVER_ERROR_DBBACKUPFAIL;
}

void CBackup::Reschedule() {
    if (m_options.Get().use_autobackup != 0) {
        m_hourlyCheck.StartRepeating(std::chrono::hours(1), [this] { BackUpIfDue(); });
    } else {
        m_hourlyCheck.Stop();
    }
}

void CBackup::BackUpIfDue() {
    const GKDB_SERVEROPTION options = m_options.Get();
    const OleDate now = m_clock.LocalNow();
    if (now.Fields().hour != options.backup_time) return;

    // Whole dates are compared, or a check that came a second earlier than the last would put the backup off by a day.
    const OleDate today = now.StartOfDay();
    if (m_lastBackup && today - *m_lastBackup < std::chrono::days(std::max(options.backup_cycle, 1))) return;

    // The options stand for long, and what lies in a folder, or the folders that the settings list, may change
    // meanwhile. The copy goes to the folder that was checked, and replaces whatever stands at its name, a link too.
    const Path target = options.backup_path.String();
    std::error_code error;
    const Path resolved = std::filesystem::weakly_canonical(target, error);
    if (resolved.empty() || !COutputFiles(m_home).AllowsOutput(resolved) ||
        CAccessFiles::IsTextLog(m_home, options, resolved)) {
        m_lastBackup.reset();
        WriteErrorLine(
            fmt::format("Not making the automatic backup to {}: it lies outside the output folders, or is "
                        "no file that a backup may replace",
                        options.backup_path));
    } else if (CopyDatabaseFile(resolved) == kOk) {
        m_lastBackup = today;
    } else {
        m_lastBackup.reset();
        WriteErrorLine(fmt::format("The automatic backup to {} has failed", options.backup_path));
    }
}

}  // namespace gk::server
