#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/process.h"
#include "testkit/site/site.h"

namespace gk::testkit {

/// The GKServer that runs for the home at this moment, whoever started it: the site or its watchdog.
std::optional<CProcess> RunningServer(const CHome& home);

/// Kills that server without warning and waits until it has gone. False when none was running.
bool KillServer(const CHome& home);

/// Whether the site's server takes consoles in time. The console port is the last to open.
[[nodiscard]] bool ComesUp(const CSite& site, Duration patience = kPatience);

/// A terminal's event by its own number for it.
using TerminalEventKey = std::pair<NodeId, std::uint32_t>;

/// How often each terminal event is in the access log of a database file: the site's or a copy of it.
std::map<TerminalEventKey, int> StoredEvents(const Path& database);
std::map<TerminalEventKey, int> StoredEvents(const CSite& site);

/// What a process holds, as the kernel counts it.
struct ProcessFigures {
    long residentKiB = 0;
    int threads = 0;
    int descriptors = 0;
};

/// Nothing when the process has gone.
std::optional<ProcessFigures> FiguresOf(pid_t process);

/// A number from the environment, for the longer runs that are made by hand.
int EnvironmentNumber(const char* name, int fallback);

}  // namespace gk::testkit
