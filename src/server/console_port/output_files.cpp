#include "server/console_port/output_files.h"

#include <algorithm>
#include <system_error>

#include "platform/process.h"
#include "platform/settings.h"
#include "protocol/setting_names.h"

namespace gk::server::console_port {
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

std::vector<Path> OwnFiles(const CHome& home) {
    const CSettings settings = CSettings::Load(home);
    std::vector<Path> files = {CSettings::File(home), home.File(settings.Get(GK_DB_KEY_FILE))};
    for (const TextSetting& database : {GK_DB_FILE, GK_DB_LOG_FILE}) {
        const Path file = Resolved(home.File(settings.Get(database)));
        for (const char* suffix : kDatabaseSuffixes) {
            files.emplace_back(file.string() + suffix);
        }
    }
    return files;
}

}  // namespace

COutputFiles::COutputFiles(const CHome& home)
    : m_ownFolders{ProgramFolder(), ProgramFolder().parent_path() / "lib", home.File(CHome::kRuntimeFolder)} {
    try {
        m_ownFiles = OwnFiles(home);
    } catch (const CSettingsError&) {
        m_ownFiles.clear();
    }
}

bool COutputFiles::Allows(const Path& path) const {
    if (m_ownFiles.empty() || !path.is_absolute() || !IsRegularOrNew(path)) return false;
    const Path target = Resolved(path);
    return !target.empty() && !IsOwn(target);
}

bool COutputFiles::IsOwn(const Path& target) const {
    return std::ranges::any_of(m_ownFiles, [&](const Path& file) { return IsSameFile(file, target); }) ||
           std::ranges::any_of(m_ownFolders,
                               [&](const Path& folder) { return IsSameFile(folder, target.parent_path()); });
}

}  // namespace gk::server::console_port
