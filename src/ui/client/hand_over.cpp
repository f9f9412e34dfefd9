#include "ui/client/hand_over.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

#include <poll.h>
#include <unistd.h>

#include "platform/process.h"
#include "protocol/local_messages.h"

namespace gk::ui {
namespace {

constexpr char kSeparator = '/';
constexpr std::size_t kMaxLength = 256;

/// The console's text is there before the monitor runs. This is for a script that is still writing.
constexpr Duration kPatience{300};

void Overwrite(std::string& secret) {
    secret.resize(secret.capacity());
    explicit_bzero(secret.data(), secret.size());
}

std::string_view ReadLine(int descriptor, std::array<char, kMaxLength>& buffer) {
    std::string_view text(buffer.data(), 0);
    while (text.size() < buffer.size() && text.find('\n') == std::string_view::npos &&
           WaitForDescriptor(descriptor, POLLIN, kPatience)) {
        const ssize_t count = read(descriptor, buffer.data() + text.size(), buffer.size() - text.size());
        if (count <= 0) break;
        text = {buffer.data(), text.size() + static_cast<std::size_t>(count)};
    }
    return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

Credentials::~Credentials() {
    Overwrite(secret);
}

void StartMonitor(const Credentials& credentials) {
    Command command{.program = ProgramFolder() / kMonitorNames.file};
    if (!credentials.secret.empty()) {
        command.input.reserve(kMaxLength);  // Growing would leave a copy behind.
        command.input.append(credentials.userId).append(1, kSeparator).append(credentials.secret);
    }
    try {
        CProcess::StartDetached(command);
    } catch (const std::system_error&) {
        // The console works just as well without a monitor.
    }
    Overwrite(command.input);
}

std::optional<Credentials> ReadHandOver(int descriptor) {
    if (isatty(descriptor) != 0) return std::nullopt;
    std::array<char, kMaxLength> buffer{};
    const std::string_view line = ReadLine(descriptor, buffer);

    std::optional<Credentials> credentials;
    if (!line.empty()) {
        const std::string_view userId = line.substr(0, line.find(kSeparator));
        const std::string_view rest = line.substr(std::min(userId.size() + 1, line.size()));
        credentials = Credentials{std::string(userId), std::string(rest.substr(0, rest.find(kSeparator)))};
    }
    explicit_bzero(buffer.data(), buffer.size());
    return credentials;
}

}  // namespace gk::ui
