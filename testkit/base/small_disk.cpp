#include "testkit/base/small_disk.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace gk::testkit {
namespace {

bool WriteProcFile(const std::string& name, const std::string& text) {
    std::ofstream file(name);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

/// Without the right to mount, a user namespace in which this user is root gives it, for the new namespace alone.
bool EnterMountNamespace(std::string& whyNot) {
    if (unshare(CLONE_NEWNS) == 0) return true;
    const uid_t user = getuid();
    const gid_t group = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        whyNot = fmt::format("no private mount namespace: {}", std::strerror(errno));
        return false;
    }
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", fmt::format("0 {} 1", user)) ||
        !WriteProcFile("/proc/self/gid_map", fmt::format("0 {} 1", group))) {
        whyNot = "cannot map the user into the new namespace";
        return false;
    }
    return true;
}

}  // namespace

bool UseSmallTemporaryDisk(std::size_t bytes, std::string& whyNot) {
    // A folder of its own becomes the temporary folder: the machine's may hold the programs under test.
    std::string folder = std::filesystem::temp_directory_path() / "gk-disk-XXXXXX";
    if (!mkdtemp(folder.data())) {
        whyNot = fmt::format("cannot create {}: {}", folder, std::strerror(errno));
        return false;
    }
    // The mount ends with this process; the empty folder under it is removed then.
    static const struct Remove {
        std::string folder;
        ~Remove() {
            umount(folder.c_str());
            rmdir(folder.c_str());
        }
    } remove{folder};
    if (!EnterMountNamespace(whyNot)) return false;

    // Nothing mounted from here on may reach the machine's own view.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, fmt::format("size={},mode=0700", bytes).c_str()) != 0) {
        whyNot = fmt::format("cannot mount a small file system: {}", std::strerror(errno));
        return false;
    }
    setenv("TMPDIR", folder.c_str(), 1);
    return true;
}

void CDiskFiller::Fill() {
    const int file = open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0) return;
    const std::vector<char> block(64 * 1024, 'x');
    for (std::size_t size = block.size(); size > 0;) {
        if (write(file, block.data(), size) < 0) size /= 2;
    }
    close(file);
}

void CDiskFiller::Free() {
    std::error_code ignored;
    std::filesystem::remove(m_file, ignored);
}

}  // namespace gk::testkit
