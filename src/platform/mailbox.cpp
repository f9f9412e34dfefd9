#include "platform/mailbox.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/contain.h"

namespace gk::inline platform {
namespace {

/// How long a mailbox's file that refused a connection is left alone while no other file stands in its place.
constexpr Duration kRefusedFileRetry = std::chrono::seconds(1);

Path SocketPath(const CHome& home, std::string_view name) {
    return home.File(CHome::kRuntimeFolder) / fmt::format("{}.sock", name);
}

CDescriptor NewSocket() {
    return CDescriptor(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

/// Calls `bind` or `connect`. A socket address holds only 107 bytes, so the folder is named by a descriptor.
bool Attach(const CDescriptor& endpoint, const Path& path, int (*attach)(int, const sockaddr*, socklen_t)) {
    const CDescriptor folder(open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!endpoint || !folder) return false;
    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format_to_n(address.sun_path, sizeof address.sun_path - 1, "/proc/self/fd/{}/{}", folder.Get(),
                     path.filename().string());
    return attach(endpoint.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

CDescriptor Connect(const CHome& home, std::string_view name) {
    if (name.find('/') != std::string_view::npos) return {};
    CDescriptor endpoint = NewSocket();
    return Attach(endpoint, SocketPath(home, name), connect) ? std::move(endpoint) : CDescriptor();
}

bool Send(const CDescriptor& endpoint, const LocalMessage& message) {
    return send(endpoint.Get(), &message, sizeof message, MSG_NOSIGNAL) == sizeof message;
}

bool IsFromOwnUser(const msghdr& header) {
    const cmsghdr* control = CMSG_FIRSTHDR(&header);
    if (!control || control->cmsg_type != SCM_CREDENTIALS) return false;
    ucred sender{};
    std::memcpy(&sender, CMSG_DATA(control), sizeof sender);
    return sender.uid == getuid();
}

}  // namespace

CMailbox::CMailbox(const CHome& home, std::string_view name, Handler handler)
    : m_path(SocketPath(home, name)), m_handler(std::move(handler)), m_socket(NewSocket()) {
    home.Folder(CHome::kRuntimeFolder);
    unlink(m_path.c_str());
    const int enable = 1;
    if (setsockopt(m_socket.Get(), SOL_SOCKET, SO_PASSCRED, &enable, sizeof enable) != 0 ||
        !Attach(m_socket, m_path, bind)) {
        ThrowSystemError("Cannot create " + m_path.string());
    }
    m_thread = std::jthread([this](const std::stop_token& stop) { Receive(stop); });
}

CMailbox::~CMailbox() {
    unlink(m_path.c_str());
}

void CMailbox::Receive(const std::stop_token& stop) {
    while (WaitForDescriptor(m_socket.Get(), POLLIN, kForever, stop)) {
        LocalMessage message;
        iovec content{&message, sizeof message};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr header{.msg_iov = &content, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
        if (recvmsg(m_socket.Get(), &header, MSG_TRUNC) == sizeof message && IsFromOwnUser(header)) {
            Contain("A local message", [&] { m_handler(message); });
        }
    }
}

bool MailboxExists(const CHome& home, std::string_view name) {
    return static_cast<bool>(Connect(home, name));
}

bool PostLocalMessage(const CHome& home, std::string_view name, const LocalMessage& message, Duration patience) {
    const CDescriptor endpoint = Connect(home, name);
    return endpoint && WaitForDescriptor(endpoint.Get(), POLLOUT, patience) && Send(endpoint, message);
}

CMailboxPoster::CMailboxPoster(const CHome& home, std::string_view name)
    : m_home(home), m_name(name), m_path(SocketPath(home, name)) {}

bool CMailboxPoster::Post(const LocalMessage& message) {
    bool wasConnected = false;
    std::optional<Refusal> refused;
    {
        const CSharedLock lock(m_mutex);
        if (m_endpoint) {
            if (Send(m_endpoint, message)) return true;
            if (errno == EAGAIN) return false;  // Full: the program does not keep up.
            wasConnected = true;
        }
        refused = m_refused;
    }
    // Whoever had the mailbox has gone, or nobody had it; a program that takes it anew makes another file. Without the
    // file nobody has it, which costs one look and no connection.
    struct stat file {};
    if (stat(m_path.c_str(), &file) != 0) {
        if (!wasConnected) return false;
        const CLock lock(m_mutex);
        m_endpoint = {};
        return false;
    }
    const FileStamp stamp{.device = file.st_dev, .inode = file.st_ino, .made = file.st_ctim};
    const TimePoint now = SystemClock().Now();
    if (refused && refused->file == stamp && now - refused->when < kRefusedFileRetry) return false;
    const CLock lock(m_mutex);
    m_endpoint = Connect(m_home, m_name);
    m_refused = m_endpoint ? std::nullopt : std::optional<Refusal>({.file = stamp, .when = now});
    return m_endpoint && Send(m_endpoint, message);
}

bool CMailboxPoster::FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && made.tv_sec == other.made.tv_sec &&
           made.tv_nsec == other.made.tv_nsec;
}

}  // namespace gk::inline platform
