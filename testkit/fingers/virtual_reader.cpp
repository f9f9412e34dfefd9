#include "testkit/fingers/virtual_reader.h"

#include <cstdint>
#include <cstdlib>

#include <sys/socket.h>
#include <sys/un.h>

#include "platform/descriptor.h"

namespace gk::testkit {
namespace {

constexpr const char* kSocketVariable = "FP_VIRTUAL_IMAGE";

/// Keeps a real reader on the developer's desk out of the tests.
constexpr const char* kDriversVariable = "FP_DRIVERS_WHITELIST";

}  // namespace

CVirtualReader::CVirtualReader() {
    setenv(kSocketVariable, SocketPath().c_str(), 1);
    setenv(kDriversVariable, "virtual_image", 1);
}

CVirtualReader::~CVirtualReader() {
    unsetenv(kSocketVariable);
    unsetenv(kDriversVariable);
}

void CVirtualReader::Present(const fingerprint::Image& image) const {
    Bytes message;
    Append(message, AsBytes(std::int32_t{image.width}));
    Append(message, AsBytes(std::int32_t{image.height}));
    Append(message, image.pixels);

    sockaddr_un address{.sun_family = AF_UNIX};
    SocketPath().string().copy(address.sun_path, sizeof address.sun_path - 1);
    const CDescriptor driver(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // The driver may not read before this returns, so the whole image has to fit into the socket.
    const int size = static_cast<int>(message.size());
    if (setsockopt(driver.Get(), SOL_SOCKET, SO_SNDBUF, &size, sizeof size) != 0 ||
        connect(driver.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        send(driver.Get(), message.data(), message.size(), MSG_NOSIGNAL) != size) {
        ThrowSystemError("Cannot present a finger to the virtual reader");
    }
}

void CVirtualReader::Present(FingerNumber finger, int impression) const {
    Present(FingerImage(finger, impression));
}

std::filesystem::path CVirtualReader::SocketPath() const {
    return m_folder.Root() / "reader.sock";
}

}  // namespace gk::testkit
