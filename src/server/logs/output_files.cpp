#include "server/logs/output_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/process.h"
#include "platform/settings.h"
#include "protocol/setting_names.h"

namespace gk::server {
namespace {

namespace fs = std::filesystem;

/// A database is also the files that lie beside it while it is in use.
constexpr const char* kDatabaseSuffixes[] = {"", "-wal", "-shm", "-journal"};

/// The path without links and dots; empty when it cannot be followed.
Path Resolved(const Path& path) {
    std::error_code error;
    return fs::weakly_canonical(path, error);
}

/// Also true for two hard links to one file.
bool IsSameFile(const Path& a, const Path& b) {
    std::error_code error;
    return Resolved(a) == Resolved(b) || fs::equivalent(a, b, error);
}

bool IsRegularOrNew(const Path& path) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) return true;
    return fs::symlink_status(path, error).type() == fs::file_type::not_found &&
           fs::is_directory(path.parent_path(), error);
}

std::vector<Path> OwnFiles(const CHome& home, const CSettings& settings) {
    std::vector<Path> files = {CSettings::File(home), home.File(settings.Get(GK_DB_KEY_FILE))};
    for (const TextSetting& database : {GK_DB_FILE, GK_DB_LOG_FILE}) {
        const Path file = Resolved(home.File(settings.Get(database)));
        for (const char* suffix : kDatabaseSuffixes) {
            files.emplace_back(file.string() + suffix);
        }
    }
    return files;
}

/// A database of the file kind, whose copies are the backups, begins with this.
constexpr std::string_view kDatabaseHeader{"SQLite format 3\0", 16};

bool HoldsDatabase(const Path& path) {
    std::array<char, kDatabaseHeader.size()> header{};
    std::ifstream file(path, std::ios::binary);
    return file.read(header.data(), header.size()) && std::string_view(header.data(), header.size()) == kDatabaseHeader;
}

/// Whether the file lies in the folder or below it; both are resolved.
bool Contains(const Path& folder, const Path& file) {
    const Path parent = file.parent_path();
    const auto [inFolder, inParent] = std::mismatch(folder.begin(), folder.end(), parent.begin(), parent.end());
    return inFolder == folder.end();
}

/// The folders of `GK_OUTPUT_FOLDERS`, separated by ':'. A relative one lies in the home.
std::vector<Path> ListedFolders(const CHome& home, std::string_view list) {
    std::vector<Path> folders;
    for (std::size_t begin = 0; begin <= list.size();) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        if (end > begin) folders.push_back(home.File(list.substr(begin, end - begin)));
        begin = end + 1;
    }
    return folders;
}

std::vector<Path> OutputFolders(const CHome& home, const CSettings& settings) {
    std::vector<Path> folders = {home.Folder(CHome::kBackupFolder), home.Folder(CHome::kTextLogFolder)};
    for (const Path& listed : ListedFolders(home, settings.Get(GK_OUTPUT_FOLDERS))) {
        folders.push_back(listed);
    }
    std::erase_if(folders, [](Path& folder) {
        folder = Resolved(folder);
        if (!folder.empty() && folder.filename().empty()) folder = folder.parent_path();  // A trailing '/'.
        return folder.empty();
    });
    return folders;
}

}  // namespace

COutputFiles::COutputFiles(const CHome& home)
    : m_ownFolders{ProgramFolder(), LibraryFolder(), DataFolder(), home.File(CHome::kRuntimeFolder)} {
    try {
        const CSettings settings = CSettings::Load(home);
        m_ownFiles = OwnFiles(home, settings);
        m_outputFolders = OutputFolders(home, settings);
    } catch (const CSettingsError&) {
        m_ownFiles.clear();
    } catch (const std::system_error&) {
        m_outputFolders.clear();  // The home's folders could not be made, and none is trusted.
    }
}

bool COutputFiles::Allows(const Path& path) const {
    if (m_ownFiles.empty() || !path.is_absolute() || !IsRegularOrNew(path)) return false;
    const Path target = Resolved(path);
    return !target.empty() && !IsOwn(target);
}

bool COutputFiles::AllowsOutput(const Path& path) const {
    if (!Allows(path)) return false;
    const Path target = Resolved(path);
    return std::ranges::any_of(m_outputFolders, [&](const Path& folder) { return Contains(folder, target); });
}

bool COutputFiles::AllowsExport(const Path& path) const {
    return AllowsOutput(path) && !HoldsDatabase(path);
}

bool COutputFiles::IsOwn(const Path& target) const {
    return std::ranges::any_of(m_ownFiles, [&](const Path& file) { return IsSameFile(file, target); }) ||
           std::ranges::any_of(m_ownFolders,
                               [&](const Path& folder) { return IsSameFile(folder, target.parent_path()); });
}

}  // namespace gk::server
