#include "server/console_port/pv_server.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "msg/waiting_connections.h"
#include "protocol/console_requests.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"

namespace gk::server {

std::unique_ptr<CConsolePort> OpenConsolePort(const Services& services) {
    const std::int32_t number = services.settings.consolePort;
    auto port = std::make_unique<console_port::CPvServer>(services);
    if (!std::in_range<std::uint16_t>(number) || !port->StartListening(number)) return nullptr;
    return port;
}

namespace console_port {
namespace {

/// Before its log-in a console sends the version and the operator's credential: a password, or one finger's template
/// as text. After it the largest requests carry a terminal's firmware.
///
/// A connection that gives its place to a newcomer ends once its request is answered. Beyond a few times the places,
/// connections still at work are a flood, which must not take every thread of the machine.
/// A share of them is kept for addresses where operators have logged in, so that a flood from elsewhere, whose claimed
/// connections are still ending, does not close theirs before the roster is asked.
msg::NetLimits Limits(const CEdition& edition) {
    constexpr int kRunningPerPlace = 4;
    const auto places = static_cast<std::size_t>(edition.MaxConsoles());
    return {.maxFrameSizeBeforeLogIn = 8 * 1024,
            .maxRunningConnections = kRunningPerPlace * places,
            .runningKeptForFavoured = places};
}

/// The connections that have not logged in, for each place: beyond them a newcomer takes the place of one. With the
/// places they stay below the running limit, so that those still ending leave room for a newcomer.
constexpr int kWaitingPerPlace = 2;

/// How long a connection has for its first request before a newcomer from an address where no operator has logged in
/// may take its place: else, under a flood, each would go before it had said a word, and no log-in would come through.
constexpr Duration kGrace = std::chrono::seconds(1);

constexpr Duration kDoorkeeperPeriod = std::chrono::seconds(1);

}  // namespace

CPvServer::CPvServer(const Services& services)
    : CNetServer(services.clock, services.settings.linkKey.value(), Limits(services.settings.edition)),
      m_services(services) {
    m_doorkeeper.StartRepeating(kDoorkeeperPeriod, [this] { EndOutstayingConsoles(); });
}

// A stop closes the connections without their hooks, so the consoles leave here as they would on their own threads.
CPvServer::~CPvServer() {
    m_doorkeeper.Stop();
    m_dispatcher.Stop();
    Stop();
    for (const auto& [id, console] : m_consoles) {
        m_dispatcher.Forget(*console);
    }
}

void CPvServer::PushEvent(LiveEventKind kind, const LiveEventRecord& event) {
    msg::CNetMessage push(PVMSG_REALTIME_EVENT);
    m_monitors.Broadcast(*this, push.Add(msg::NetDataType::Long, static_cast<std::uint32_t>(kind)).AddRecord(event));
}

// The listening thread must not wait for a connection to end, so a newcomer takes the place of a claimed connection at
// once, and the connection leaves on its own thread soon after. The places count only log-ins: connections that have
// not logged in have a share of their own, so that attempts that wait for their turn never keep a manager from
// connecting and logging in.
bool CPvServer::OnIsConnectionAccepted(const std::string& peerAddress) {
    // Before the roster's lock, which is taken under the throttle's.
    const bool known = m_dispatcher.IsKnownAddress(peerAddress);
    std::optional<ConsoleId> yielding;
    {
        const CLock lock(m_mutex);
        const auto waiting = std::ranges::count_if(
            m_consoles, [](const auto& entry) { return !entry.second->IsAdmitted() && !entry.second->IsYielding(); });
        if (std::cmp_less(waiting, kWaitingPerPlace * m_services.settings.edition.MaxConsoles())) return true;
        yielding = ClaimYieldingConsole(known);
        if (!yielding) return false;
    }
    HangUpUser(*yielding);
    return true;
}

bool CPvServer::IsFavouredPeer(const std::string& peerAddress) {
    return m_dispatcher.IsKnownAddress(peerAddress);
}

// Only calls under the lock make a connection yield, so one that does not yield now keeps its place until it is
// admitted.
bool CPvServer::TakePlace(CConsole& newcomer, bool manager) {
    std::optional<ConsoleId> displaced;
    {
        const CLock lock(m_mutex);
        if (newcomer.IsYielding()) return false;
        const auto admitted =
            std::ranges::count_if(m_consoles, [](const auto& entry) { return entry.second->IsAdmitted(); });
        if (std::cmp_less(admitted, m_services.settings.edition.MaxConsoles())) return newcomer.ClaimAdmission();
        if (!manager) return false;

        // A console that sets a server up has no operator, and a manager's is his peer's. One that only waited for the
        // first run holds its place by nothing once the run is over, as a manager's log-in shows.
        CConsole* silentLongest = nullptr;
        for (const auto& [id, console] : m_consoles) {
            if (console.get() == &newcomer || !console->IsAdmitted() || console->IsYielding()) continue;
            if (console->FirstRunState() == FirstRun::Registrar) continue;
            const std::optional<PvSession> logIn = console->VerifiedLogIn();
            if (logIn && logIn->privilege.privid == kAdminPrivilege) continue;
            if (!silentLongest || console->LastHeard() < silentLongest->LastHeard()) silentLongest = console.get();
        }
        if (!silentLongest || !newcomer.ClaimAdmission()) return false;
        silentLongest->EndLogIn();
        silentLongest->Displace();
        displaced = silentLongest->Id();
    }
    m_monitors.RemoveMonitor(*displaced);
    HangUpUser(*displaced);
    return true;
}

void CPvServer::EndOutdatedLogIns(CDatabase& database) {
    std::vector<std::pair<ConsoleId, PvSession>> logIns;
    {
        const CLock lock(m_mutex);
        for (const auto& [id, console] : m_consoles) {
            if (std::optional<PvSession> logIn = console->VerifiedLogIn()) logIns.emplace_back(id, std::move(*logIn));
        }
    }
    const OleDate now = m_services.clock.LocalNow();
    std::vector<ConsoleId> outdated;
    for (const auto& [id, logIn] : logIns) {
        if (IsOutdated(database.Handle(), logIn, now)) outdated.push_back(id);
    }
    EndLogIns(outdated);
}

void CPvServer::EndLogIns(const std::vector<ConsoleId>& ids) {
    {
        const CLock lock(m_mutex);
        for (const ConsoleId id : ids) {
            if (const auto found = m_consoles.find(id); found != m_consoles.end()) found->second->EndLogIn();
        }
    }
    for (const ConsoleId id : ids) {
        m_monitors.RemoveMonitor(id);
        HangUpUser(id);
    }
}

// At an address where operators have logged in a stranger cannot be told from them, so among such connections the
// same order holds, after every other connection. There a newcomer is no proof of a flood, and an operator's fresh
// connection must not go before its first request while a stranger's queued guesses or stale connections can.
std::optional<ConsoleId> CPvServer::ClaimYieldingConsole(bool knownNewcomer) {
    const TimePoint heardBy = m_services.clock.Now() - kGrace;
    const auto mayYield = [&](const CConsole& console, bool fromKnown) {
        return !console.IsAdmitted() && !console.IsYielding() && console.IsFromKnownAddress() == fromKnown;
    };
    std::optional<ConsoleId> chosen = ClaimYieldingConsole(
        [&](const CConsole& console) {
            return mayYield(console, false) && (knownNewcomer || console.ConnectedAt() <= heardBy);
        },
        std::nullopt);
    if (!chosen && knownNewcomer) {
        chosen = ClaimYieldingConsole([&](const CConsole& console) { return mayYield(console, true); }, heardBy);
    }
    return chosen;
}

std::optional<ConsoleId> CPvServer::ClaimYieldingConsole(const std::function<bool(const CConsole&)>& mayYield,
                                                         std::optional<TimePoint> heardBy) {
    std::vector<msg::WaitingConnection> waiting;
    // Those still inside their grace for a first request, when it is kept: they go after every other but the attempts
    // from where their operators have logged in.
    std::vector<msg::WaitingConnection> fresh;
    // Those whose attempts wait for the turn of an address and id, by the pair.
    std::map<std::string, std::vector<std::pair<TimePoint, CConsole*>>> attempts;
    for (const auto& [id, console] : m_consoles) {
        if (!mayYield(*console)) continue;
        AttemptMark attempt = console->CurrentAttempt();
        if (attempt.kind == Attempt::None && heardBy && console->ConnectedAt() > *heardBy) {
            fresh.push_back({id, console->PeerAddress(), console->ConnectedAt()});
        } else if (attempt.kind != Attempt::KeepsPlace) {
            waiting.push_back({id, console->PeerAddress(), console->ConnectedAt()});
        } else if (!attempt.pair.empty()) {
            // Keyed by whether its id has logged in from the address, and by the pair.
            attempts[(attempt.trusted ? "1" : "0") + attempt.pair].emplace_back(attempt.since, console.get());
        }
    }
    // One that logs in meanwhile keeps its place, and the next is chosen.
    const auto yieldOneOf = [&](std::vector<msg::WaitingConnection>& connections) GK_REQUIRES(m_mutex) {
        while (const std::optional<ConsoleId> chosen = msg::ChooseYieldingConnection(connections)) {
            if (m_consoles.at(*chosen)->Yield()) return chosen;
            std::erase_if(connections,
                          [&](const msg::WaitingConnection& connection) { return connection.id == *chosen; });
        }
        return std::optional<ConsoleId>{};
    };
    if (const std::optional<ConsoleId> chosen = yieldOneOf(waiting)) return chosen;
    // Else the latest attempt of the pair with the most that wait, so that an attempt that has waited longer keeps its
    // place against the newcomers of the same address and id. It is answered unchecked. An attempt from where its
    // operator has logged in is the last to go, after a fresh connection that may be an operator's that has not yet
    // said a word; one from where its id never has goes before that.
    const auto yieldAttempt = [&](bool trusted) GK_REQUIRES(m_mutex) {
        std::vector<std::vector<std::pair<TimePoint, CConsole*>>*> pairs;
        for (auto& [pair, consoles] : attempts) {
            if ((pair.front() == '1') == trusted) pairs.push_back(&consoles);
        }
        std::ranges::stable_sort(pairs, [](const auto* a, const auto* b) { return a->size() > b->size(); });
        for (auto* consoles : pairs) {
            std::ranges::sort(*consoles, std::greater{});
            for (const auto& [since, console] : *consoles) {
                if (console->Yield()) return std::optional<ConsoleId>{console->Id()};
            }
        }
        return std::optional<ConsoleId>{};
    };
    if (const std::optional<ConsoleId> chosen = yieldAttempt(false)) return chosen;
    if (const std::optional<ConsoleId> chosen = yieldOneOf(fresh)) return chosen;
    return yieldAttempt(true);
}

void CPvServer::MarkAttempt(CConsole& console, AttemptMark mark) {
    const CLock lock(m_mutex);
    console.StoreAttempt(std::move(mark));
}

void CPvServer::OnConnect(msg::ConnectionId id, const std::string& peerAddress) {
    SetUserMode(id, m_services.options.Get().enctype == 1 ? msg::NET_MODE_ENCRYPTED : msg::NET_MODE_PLAIN);
    CConsoleRoster* const roster = this;
    auto console = std::make_unique<CConsole>(id, *this, m_services, peerAddress, roster,
                                              m_dispatcher.IsKnownAddress(peerAddress));
    const CLock lock(m_mutex);
    m_consoles[id] = std::move(console);
}

void CPvServer::OnMessage(msg::ConnectionId id, msg::CNetMessage& message) {
    CConsole& console = ConsoleOf(id);
    console.NoteRequest();
    m_dispatcher.Dispatch(console, message);
}

void CPvServer::OnDisconnect(msg::ConnectionId id, msg::NetDisconnectReason /*reason*/) {
    if (const std::unique_ptr<CConsole> console = RemoveSession(id)) m_dispatcher.Forget(*console);
}

void CPvServer::AnswerWaitingConsoles(ResultCode result) {
    const CLock lock(m_mutex);
    for (const auto& [id, console] : m_consoles) {
        console->AnswerAwaitedReply(result);
    }
}

CConsole& CPvServer::ConsoleOf(ConsoleId id) {
    const CLock lock(m_mutex);
    return *m_consoles.at(id);
}

std::unique_ptr<CConsole> CPvServer::RemoveSession(ConsoleId id) {
    const CLock lock(m_mutex);
    auto entry = m_consoles.extract(id);
    return entry ? std::move(entry.mapped()) : nullptr;
}

// A validity runs out without a change that a console stores, so the log-ins that stand on one are looked at here.
void CPvServer::EndOutstayingConsoles() {
    const TimePoint now = m_services.clock.Now();
    const OleDate today = m_services.clock.LocalNow();
    std::vector<ConsoleId> outstaying;
    std::vector<ConsoleId> expired;
    {
        const CLock lock(m_mutex);
        for (const auto& [id, console] : m_consoles) {
            if (console->HasOutstayed(now, m_services.settings.consoleDeadlines)) outstaying.push_back(id);
            const std::optional<PvSession> logIn = console->VerifiedLogIn();
            if (logIn && !IsWithinValidity(logIn->account, today)) expired.push_back(id);
        }
    }
    for (const ConsoleId id : outstaying) {
        HangUpUser(id);
    }
    EndLogIns(expired);
}

}  // namespace console_port
}  // namespace gk::server
