#include "server/logs/access_files.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include "server/observer.h"

namespace gk::server {
namespace {

constexpr std::size_t kExtensionLength = 3;
constexpr std::size_t kDateLength = 8;

/// What a daily file's name begins with: the path without its extension, which is taken to have three letters.
std::string_view DailyStem(std::string_view path) {
    return path.substr(0, path.size() - std::min(path.size(), kExtensionLength + 1));
}

/// The date goes before the extension.
std::string DailyName(std::string_view path, OleDate day, bool inDatabase) {
    const std::string_view extension = path.substr(path.size() - std::min(path.size(), kExtensionLength));
    return fmt::format("{}{}.{}", DailyStem(path), CompactDate(day), inDatabase ? extension : "log");
}

Path Resolved(const Path& path) {
    std::error_code error;
    return std::filesystem::weakly_canonical(path, error);
}

/// The stem, the eight digits of a day, and an extension of three letters.
bool IsDailyName(const std::string& stem, const std::string& name) {
    if (!name.starts_with(stem) || name.size() != stem.size() + kDateLength + 1 + kExtensionLength) return false;
    const std::string_view date = std::string_view(name).substr(stem.size(), kDateLength);
    return std::ranges::all_of(date, [](char c) { return c >= '0' && c <= '9'; }) &&
           name[name.size() - kExtensionLength - 1] == '.';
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
           AppendToTextLog(m_home.File(daily ? DailyName(path, event.time, inDatabase) : std::string(path)), line);
}

bool CAccessFiles::IsTextLog(const CHome& home, const GKDB_SERVEROPTION& options, const Path& file) {
    const std::string_view path = options.logtext_path;
    if (path.empty()) return false;
    const Path target = Resolved(file);
    const Path oneFile = Resolved(home.File(std::string(path)));
    if (target.empty() || target == oneFile) return true;
    const Path stem = Resolved(home.File(std::string(DailyStem(path))));
    return target.parent_path() == stem.parent_path() &&
           IsDailyName(stem.filename().string(), target.filename().string());
}

Path CAccessFiles::DailyFile(const CHome& home, std::string_view path, OleDate day) {
    return home.File(DailyName(path, day, /*inDatabase=*/false));
}

void CAccessFiles::WriteOemAccessLine(const AccessLine& event) {
    if (!m_edition.WritesFixedWidthLog() || event.authResult != 0) return;
    AppendLine(m_home.File("DoorwiseLog") / (CompactDate(event.time) + ".txt"), FixedWidthLine(event));
}

// The folder is opened by the path that was checked, and must still be the folder that was: a link put in place of
// one of the folders on the way would lead elsewhere. In it the file is opened without following a link, and without
// waiting for a reader, should a pipe stand there.
bool CAccessFiles::AppendToTextLog(const Path& path, std::string_view line) {
    const CLock lock(m_mutex);
    for (const bool again : {false, true}) {
        const Verdict& verdict = Judge(path, again);
        if (!verdict.allowed) return false;
        const CDescriptor folder(open(verdict.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat status {};
        if (!folder || fstat(folder.Get(), &status) != 0) return false;
        if (status.st_dev != verdict.device || status.st_ino != verdict.node) continue;

        const CDescriptor file(openat(folder.Get(), path.filename().c_str(),
                                      O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                      kOrdinaryFile));
        // A second hard link may name a file of the server's own, or one outside the output folders.
        if (!file || fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink > 1) {
            WriteErrorLine(
                fmt::format("Cannot write the text log {}: it is a link or no regular file of its own", path.string()));
            return false;
        }
        try {
            WriteAll(file, line, path);
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }
    return false;
}

const CAccessFiles::Verdict& CAccessFiles::Judge(const Path& path, bool again) {
    constexpr std::size_t kMostVerdicts = 16;
    const std::string key = path.string();
    if (const auto known = m_verdicts.find(key); known != m_verdicts.end() && !again) return known->second;
    if (m_verdicts.size() >= kMostVerdicts) m_verdicts.clear();
    if (!m_outputs) m_outputs.emplace(m_home);

    Verdict verdict;
    verdict.folder = Resolved(path.parent_path());
    struct stat status {};
    verdict.allowed = m_outputs->AllowsExport(path) && !verdict.folder.empty() &&
                      stat(verdict.folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    verdict.device = status.st_dev;
    verdict.node = status.st_ino;
    if (!verdict.allowed) {
        WriteErrorLine(
            fmt::format("Not writing the text log {}: it lies outside the output folders, or is no file that "
                        "may be written",
                        path.string()));
    }
    return m_verdicts[key] = std::move(verdict);
}

bool CAccessFiles::AppendLine(const Path& path, std::string_view line) {
    const CLock lock(m_mutex);
    try {
        std::filesystem::create_directories(path.parent_path());
        AppendToFile(path, line, kOrdinaryFile);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace gk::server
