#include "msg/host_address.h"

#include <array>
#include <memory>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace gk::msg {

std::optional<std::string> LastHostAddress() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return std::nullopt;

    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (getaddrinfo(name.data(), nullptr, &wanted, &first) != 0) return std::nullopt;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(first, freeaddrinfo);

    const addrinfo* last = first;
    while (last->ai_next) {
        last = last->ai_next;
    }
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(last->ai_addr)->sin_addr, text.data(), text.size());
    return text.data();
}

}  // namespace gk::msg
