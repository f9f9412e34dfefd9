#include "server/logs/access_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace gk::server {
namespace {

/// The date goes before the extension, which is taken to have three letters.
std::string DailyName(std::string_view path, OleDate day, bool inDatabase) {
    constexpr std::size_t kExtensionLength = 3;
    const std::string_view stem = path.substr(0, path.size() - std::min(path.size(), kExtensionLength + 1));
    const std::string_view extension = path.substr(path.size() - std::min(path.size(), kExtensionLength));
    return fmt::format("{}{}.{}", stem, CompactDate(day), inDatabase ? extension : "log");
}

}  // namespace

bool CAccessFiles::WriteTextLog(const GKDB_SERVEROPTION& options, const AccessLine& event, std::string_view userName,
                                bool inDatabase) {
    const bool daily = options.use_autologtext == LogTextMode::DailyFiles;
    if (!daily && options.use_autologtext != LogTextMode::OneFile) return true;

    std::string line;
    if (m_edition.WritesCommaSeparatedLog()) {
        line = CommaSeparatedLine(event, userName);
    } else {
        line = inDatabase ? StoredEventLine(event, m_edition) : StandardLine(event);
    }
    const std::string_view path = options.logtext_path;
    return line.empty() ||
           AppendLine(m_home.File(daily ? DailyName(path, event.time, inDatabase) : std::string(path)), line);
}

void CAccessFiles::WriteOemAccessLine(const AccessLine& event) {
    if (!m_edition.WritesFixedWidthLog() || event.authResult != 0) return;
    AppendLine(m_home.File("DoorwiseLog") / (CompactDate(event.time) + ".txt"), FixedWidthLine(event));
}

bool CAccessFiles::AppendLine(const Path& path, std::string_view line) {
    const std::lock_guard lock(m_mutex);
    try {
        std::filesystem::create_directories(path.parent_path());
        AppendToFile(path, line, kOrdinaryFile);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace gk::server
