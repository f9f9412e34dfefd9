#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace gk::inline platform {
namespace {

[[noreturn]] void ThrowFileError(std::string_view action, const Path& path) {
    const int error = errno;
    throw std::system_error(error, std::generic_category(), fmt::format("Cannot {} {}", action, path.string()));
}

void Synchronise(const Path& path) {
    if (fsync(OpenFile(path, O_RDONLY).Get()) != 0) ThrowFileError("write", path);
}

}  // namespace

CDescriptor OpenFile(const Path& path, int flags, mode_t mode) {
    CDescriptor file(open(path.c_str(), flags | O_CLOEXEC, mode));
    if (!file) ThrowFileError("open", path);
    return file;
}

std::optional<std::string> ReadFile(const Path& path) {
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file && errno == ENOENT) return std::nullopt;
    if (!file) ThrowFileError("open", path);

    std::string content;
    char block[16 * 1024];
    while (const ssize_t count = TEMP_FAILURE_RETRY(read(file.Get(), block, sizeof block))) {
        if (count < 0) ThrowFileError("read", path);
        content.append(block, count);
    }
    return content;
}

void WriteAll(const CDescriptor& file, std::string_view content, const Path& path) {
    while (!content.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(file.Get(), content.data(), content.size()));
        if (count < 0) ThrowFileError("write", path);
        content.remove_prefix(count);
    }
}

void AppendToFile(const Path& path, std::string_view content, mode_t mode) {
    WriteAll(OpenFile(path, O_WRONLY | O_APPEND | O_CREAT, mode), content, path);
}

void ReplaceFile(const Path& path, std::string_view content, mode_t mode) {
    const Path draft = fmt::format("{}.{}.new", path.string(), gettid());
    try {
        unlink(draft.c_str());  // One left by a crash could have another mode.
        WriteAll(OpenFile(draft, O_WRONLY | O_CREAT | O_EXCL, mode), content, draft);
        CommitFile(draft, path);
    } catch (...) {
        unlink(draft.c_str());
        throw;
    }
}

namespace {

/// Whether the group is the owner's own, which nobody else is in: the group that many systems give each user, and
/// whose rights his umask then grants, so that they let nobody else in.
bool IsOwnGroup(gid_t groupId, uid_t owner) {
    const long bufferSize = std::max(sysconf(_SC_GETPW_R_SIZE_MAX), sysconf(_SC_GETGR_R_SIZE_MAX));
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd user{};
    passwd* foundUser = nullptr;
    if (getpwuid_r(owner, &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser) return false;
    if (user.pw_gid != groupId) return false;
    const std::string name = user.pw_name;
    struct group groupRecord {};
    struct group* foundGroup = nullptr;
    if (getgrgid_r(groupId, &groupRecord, buffer.data(), buffer.size(), &foundGroup) != 0 || !foundGroup) return false;
    if (name != groupRecord.gr_name) return false;
    for (char** member = groupRecord.gr_mem; *member; ++member) {
        if (name != *member) return false;
    }
    return true;
}

}  // namespace

bool IsGuarded(const Path& path, mode_t forbidden) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return false;
    const bool isOwn = status.st_uid == geteuid() || status.st_uid == 0;
    if (!isOwn) return false;
    if ((status.st_mode & forbidden & S_IRWXG) != 0 && IsOwnGroup(status.st_gid, status.st_uid)) forbidden &= ~S_IRWXG;
    return (status.st_mode & forbidden) == 0;
}

void ThrowUnlessPrivate(const Path& path) {
    if (access(path.c_str(), F_OK) != 0) ThrowFileError("read", path);
    if (!IsGuarded(path, kOthersWrite)) {
        throw std::system_error(EACCES, std::generic_category(),
                                fmt::format("Cannot use {}: another user may write to it", path.string()));
    }
}

void CommitFile(const Path& finished, const Path& path) {
    Synchronise(finished);
    if (rename(finished.c_str(), path.c_str()) != 0) ThrowFileError("replace", path);
    Synchronise(std::filesystem::absolute(path).parent_path());
}

}  // namespace gk::inline platform
