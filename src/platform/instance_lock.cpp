#include "platform/instance_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The holder announces itself by also locking the one byte whose offset is its process id. Unlike a number written
// into the file, that cannot outlive the process, and unlike the flock it can be read without being taken.

namespace gk::inline platform {
namespace {

Path LockFile(const CHome& home, std::string_view name) {
    return home.File(CHome::kRuntimeFolder) / (std::string(name) + ".lock");
}

CDescriptor OpenLockFile(const CHome& home, std::string_view name) {
    home.Folder(CHome::kRuntimeFolder);
    return OpenFile(LockFile(home, name), O_RDWR | O_CREAT);
}

}  // namespace

std::optional<CInstanceLock> CInstanceLock::TryAcquire(const CHome& home, std::string_view name) {
    CDescriptor file = OpenLockFile(home, name);
    if (flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return std::nullopt;
        ThrowSystemError("Cannot take the instance lock");
    }
    struct flock mark = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = getpid(), .l_len = 1};
    if (fcntl(file.Get(), F_OFD_SETLKW, &mark) != 0) ThrowSystemError("Cannot take the instance lock");
    return CInstanceLock(std::move(file));
}

std::optional<pid_t> CInstanceLock::Holder(const CHome& home, std::string_view name) {
    // Only looks: a home in which the program never ran is left as it is.
    const Path path = LockFile(home, name);
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file && errno == ENOENT) return std::nullopt;
    if (!file) ThrowSystemError("Cannot open the instance lock");
    struct flock mark = {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0};
    if (fcntl(file.Get(), F_OFD_GETLK, &mark) != 0) ThrowSystemError("Cannot read the instance lock");
    if (mark.l_type == F_UNLCK) return std::nullopt;
    return static_cast<pid_t>(mark.l_start);
}

}  // namespace gk::inline platform
