#include "platform/home.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gk::inline platform {
namespace {

Path PathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

Path UserDataFolder() {
    if (Path folder = PathFromEnvironment("XDG_DATA_HOME"); folder.is_absolute()) return folder;
    Path user = PathFromEnvironment("HOME");
    if (const passwd* account = user.empty() ? getpwuid(geteuid()) : nullptr) user = account->pw_dir;
    return user / ".local/share";
}

/// A folder that was there already is used only when nobody else may change what lies in it.
void CreatePrivateFolder(const Path& folder) {
    if (mkdir(folder.c_str(), S_IRWXU) == 0) return;
    if (errno != EEXIST) ThrowSystemError("Cannot create " + folder.string());
    ThrowUnlessPrivate(folder);
}

}  // namespace

CHome::CHome(const Path& root) : m_root(std::filesystem::absolute(root).lexically_normal()) {
    if (!m_root.has_filename()) m_root = m_root.parent_path();
}

CHome CHome::FromEnvironment() {
    const Path chosen = PathFromEnvironment("GK_HOME");
    return CHome(chosen.empty() ? UserDataFolder() / "halvex" : chosen);
}

bool CHome::Exists() const {
    // A home that cannot be looked at, or is no folder, is there all the same: its use then fails with the reason.
    std::error_code error;
    return std::filesystem::status(m_root, error).type() != std::filesystem::file_type::not_found;
}

void CHome::Create() const {
    std::filesystem::create_directories(m_root.parent_path());
    CreatePrivateFolder(m_root);
}

Path CHome::Folder(std::string_view name) const {
    Create();
    Path folder = m_root / name;
    CreatePrivateFolder(folder);
    return folder;
}

}  // namespace gk::inline platform
