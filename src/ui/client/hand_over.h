#pragma once

#include <optional>
#include <string>

// How the console starts the monitor already logged in: "id/password" on its standard input, where no other process
// can read it as it could a command line.

namespace gk::ui {

/// An operator's ID and what proves it. The secret is overwritten when this goes.
struct Credentials {
    std::string userId;
    std::string secret;  ///< A password, or a fingerprint as text.

    ~Credentials();
};

/// Without a password the monitor shows its login dialog. Neither waits for it nor reports a failed start.
void StartMonitor(const Credentials& credentials);

/// Reads up to the end of the input or of its first line. Nothing when the descriptor is a terminal, is empty, or
/// stays silent for a moment.
std::optional<Credentials> ReadHandOver(int descriptor);

}  // namespace gk::ui
