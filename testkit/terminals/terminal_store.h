#pragma once

#include <optional>

#include "platform/home.h"
#include "platform/instance_lock.h"
#include "protocol/terminal_model.h"
#include "testkit/terminal/terminal_state.h"

namespace gk::testkit {

/// What makes a virtual terminal the same one on the next run: the hardware address under which the server knows it
/// and everything that it remembers.
struct SavedTerminal {
    HardwareAddress address{};
    TerminalState state;
};

/// Keeps each terminal in a file of its own in one folder, `terminal-<id>.state`, replaced whole on each save so that
/// a killed program leaves the last one intact.
class CTerminalStore {
public:
    /// Creates the folder when it is missing. Throws `std::system_error`.
    explicit CTerminalStore(Path folder);

    /// Nothing when the terminal has never been saved. Throws `std::runtime_error` for a file that is not one of ours.
    std::optional<SavedTerminal> Load(NodeId node) const;

    /// Throws `std::system_error`.
    void Save(NodeId node, const SavedTerminal& terminal) const;

    /// Makes this process the only one that runs the terminal from this folder, for as long as the lock lives: two
    /// programs with one identity would keep taking the server's connection from each other. Throws
    /// `std::runtime_error` that names the process that runs it already.
    CInstanceLock Claim(NodeId node) const;

    /// A fresh address, locally administered, so that it clashes with no real device.
    static HardwareAddress NewAddress();

private:
    Path File(NodeId node) const;

    Path m_folder;
};

}  // namespace gk::testkit
