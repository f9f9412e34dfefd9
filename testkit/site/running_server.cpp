#include "testkit/site/running_server.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "db/storage/connection.h"
#include "platform/tcp.h"
#include "protocol/local_messages.h"

namespace gk::testkit {

std::optional<CProcess> RunningServer(const CHome& home) {
    const std::optional<pid_t> holder = CInstanceLock::Holder(home, kServerNames.lock);
    return holder ? CProcess::Open(*holder) : std::nullopt;
}

bool KillServer(const CHome& home) {
    std::optional<CProcess> server = RunningServer(home);
    if (!server) return false;
    server->Signal(SIGKILL);
    return server->Wait(kPatience);
}

bool ComesUp(const CSite& site, Duration patience) {
    return Eventually(
        [&] { return static_cast<bool>(ConnectTcp("127.0.0.1", site.ConsolePort(), std::chrono::seconds(1))); },
        patience);
}

std::map<TerminalEventKey, int> StoredEvents(const Path& database) {
    db::CConnection connection({.name = database.string()});
    std::map<TerminalEventKey, int> stored;
    db::CStatement rows = connection.Query({.text = "SELECT nodeid, nodeindex FROM HVGK_LOG"});
    while (rows.Next()) {
        const auto node = static_cast<NodeId>(rows.ReadNumber());
        ++stored[{node, static_cast<std::uint32_t>(rows.ReadNumber())}];
    }
    return stored;
}

std::map<TerminalEventKey, int> StoredEvents(const CSite& site) {
    return StoredEvents(site.Home().File(CSettings::Load(site.Home()).Get(GK_DB_FILE)));
}

std::optional<ProcessFigures> FiguresOf(pid_t process) {
    const Path folder = Path("/proc") / std::to_string(process);
    std::ifstream status(folder / "status");
    if (!status) return std::nullopt;

    ProcessFigures figures;
    for (std::string key; status >> key;) {
        if (key == "VmRSS:") status >> figures.residentKiB;
        if (key == "Threads:") status >> figures.threads;
    }
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(folder / "fd", error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        ++figures.descriptors;
    }
    if (error) return std::nullopt;
    return figures;
}

int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

}  // namespace gk::testkit
