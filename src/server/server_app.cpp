#include "server/server_app.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "db/api/connections.h"
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "platform/text.h"
#include "protocol/check_log.h"
#include "protocol/database_kind.h"
#include "protocol/local_messages.h"
#include "protocol/setting_names.h"
#include "server/core/database_watch.h"

namespace gk::server {
namespace {

constexpr Duration kRestartDelay = std::chrono::seconds(1);
constexpr Duration kStopRequestPatience = std::chrono::seconds(5);
constexpr Duration kEndPatience = std::chrono::seconds(20);
constexpr Duration kEndPollInterval{50};
constexpr Duration kWatchdogStartPatience = std::chrono::seconds(20);
constexpr Duration kWatchdogPollInterval{5};
constexpr std::size_t kMaxReasonBytes = 1024;

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

CGKServerApp::CGKServerApp(Environment environment)
    : m_environment(std::move(environment)), m_watchdog(m_environment.home) {}

int CGKServerApp::Run(std::string_view commandLine) {
    const CHome& home = m_environment.home;
    commandLine = Trim(commandLine);
    // No server runs there. Its lock would make the folder, and a server would then fail on a database that nobody
    // has created.
    if (!home.Exists()) {
        if (commandLine.empty()) Report(Notice::HomeMissing, home.Root().string());
        return IsStopSwitch(commandLine) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (IsStopSwitch(commandLine)) return StopRunningServer() ? EXIT_SUCCESS : EXIT_FAILURE;

    std::optional<CInstanceLock> instance;
    try {
        instance = CInstanceLock::TryAcquire(home, kServerNames.lock);
    } catch (const std::system_error& error) {
        Report(Notice::HomeUnusable, error.what());  // Its lock, before any setting is read.
        return EXIT_FAILURE;
    }
    if (!instance) Report(Notice::AlreadyRunning, {});
    // What the service throws is not the home's fault, and goes to the caller as it is.
    return instance && commandLine.empty() ? Serve() : EXIT_FAILURE;
}

void CGKServerApp::RequestStop() {
    Post({.id = WM_WATCHDOG_STOP});
}

void CGKServerApp::RequestExit() {
    Post({.id = WM_CLOSE});
}

void CGKServerApp::ScheduleRestart() {
    const CLock lock(m_mutex);
    m_restartAt = m_environment.clock.Now() + kRestartDelay;
    m_posted.NotifyAll();
}

void CGKServerApp::Abort() {
    Post({.id = WM_SVR_SHUTDOWN});
}

void CGKServerApp::Report(Notice notice, std::string_view detail) {
    WriteErrorLine(NoticeText(notice, detail));
    m_environment.observer.OnNotice(notice, std::string(detail));
}

void CGKServerApp::AbortForLostDatabase() {
    std::array<char, kMaxReasonBytes> reason{};
    AbortForLostDatabase(db::GKDB_GetLastErrorString(reason.data(), reason.size()));
}

void CGKServerApp::AbortForLostDatabase(std::string_view reason) {
    // The thread that would end the service may itself hang in the database, as a start does on a frozen one, and so
    // may the watchdog's log on a file system that has stalled.
    LimitTheEnd();
    if (!m_hasLostDatabase.exchange(true)) {
        // No box: the watchdog brings the server back, and a night of outages would leave a box for each.
        const std::string text = NoticeText(Notice::DatabaseLost, reason);
        WriteErrorLine(text);
        TellWatchdogLog(text);
    }
    Abort();
}

/// What a watchdog that runs for this home is to show of the server's own reasons, beside its restarts.
void CGKServerApp::TellWatchdogLog(std::string_view text) const {
    if (!MailboxExists(m_environment.home, kWatchdogNames.mailbox)) return;
    try {
        AppendToCheckLog(m_environment.home, m_environment.clock, fmt::format("{}: {}", kServerNames.file, text));
    } catch (const std::system_error& error) {
        WriteErrorLine(error.what());
    }
}

/// A thread that waits for a database that does not answer would keep a server that has given up from ending, and
/// its watchdog from starting it again. Nothing that such a thread still holds has been acknowledged.
void CGKServerApp::LimitTheEnd() {
    const CLock lock(m_mutex);
    if (m_endDeadline.joinable()) return;
    m_endDeadline = std::jthread([this](const std::stop_token& stop) {
        const Duration patience = m_environment.stuckEndPatience;
        if (patience == Duration::zero() || !m_environment.clock.Sleep(patience, stop)) return;
        WriteErrorLine("The database does not let the server end in time, so it ends at once.");
        std::_Exit(m_isServing ? EXIT_SUCCESS : EXIT_FAILURE);  // A start that hangs in the database has failed.
    });
}

bool CGKServerApp::IsEndLimited() {
    const CLock lock(m_mutex);
    return m_endDeadline.joinable();
}

/// True once the running server and a watchdog that listened have both ended. A start that follows at once then starts
/// a watchdog of its own, where it would otherwise take the one that is about to end for its own.
bool CGKServerApp::StopRunningServer() const {
    const CHome& home = m_environment.home;
    const CClock& clock = m_environment.clock;
    const bool hasWatchdog = MailboxExists(home, kWatchdogNames.mailbox);
    const bool posted = PostLocalMessage(home, kServerNames.mailbox, {.id = WM_WATCHDOG_STOP}, kStopRequestPatience);
    if (!posted) DismissWatchdog();  // It may be about to start the server, or wait for the database to do so.

    const TimePoint deadline = clock.Now() + kEndPatience;
    const auto ends = [&](std::string_view lock) {
        while (CInstanceLock::Holder(home, lock)) {
            if (clock.Now() >= deadline) return false;
            clock.Sleep(kEndPollInterval, {});
        }
        return true;
    };
    try {
        return ends(kServerNames.lock) && (!hasWatchdog || ends(kWatchdogNames.lock));
    } catch (const std::system_error& error) {
        WriteErrorLine(error.what());
        return false;
    }
}

int CGKServerApp::Serve() {
    const CMailbox mailbox(m_environment.home, kServerNames.mailbox, [this](const auto& message) { Receive(message); });
    Outcome outcome = Outcome::Restart;
    while (outcome == Outcome::Restart) {
        outcome = RunService();
    }
    // The end has come in time, so its deadline is called off.
    std::jthread endDeadline;
    {
        const CLock lock(m_mutex);
        endDeadline = std::move(m_endDeadline);
    }
    endDeadline = {};
    if (m_isToStayDown) DismissWatchdog();
    return outcome == Outcome::End ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// On the mailbox's thread. The watchdog is known from its first word, also while the users load, but only the
/// service's timers answer it, so that a server whose timers are stuck falls silent and gets ended.
void CGKServerApp::Receive(const LocalMessage& message) {
    switch (message.id) {
        case WM_WATCHDOG_REGISTER: {
            m_watchdog.Register(message.replyTo);
            const CLock lock(m_mutex);
            if (m_answering) m_answering->Post([this] { m_watchdog.Beat(); });
            break;
        }
        case WM_WATCHDOG_UNREGISTER: m_watchdog.Unregister(); break;
        default: Post(message); break;
    }
}

CGKServerApp::Outcome CGKServerApp::RunService() {
    std::optional<fingerprint::CEngine> engine;
    CSettings file;
    try {
        std::vector<std::string> warnings;
        file = LoadSettings(m_environment.home, warnings);
        m_settings.Read(file);
        for (const std::string& warning : warnings) {
            WriteErrorLine(warning);
        }
        engine.emplace();
    } catch (const CSettingsError& error) {
        return FailToStart({.notice = Notice::SettingsUnreadable, .detail = error.what()});
    } catch (const std::runtime_error&) {
        return FailToStart({.notice = Notice::EngineFailed});
    }

    // Declared first, so that it still watches while the service ends: threads that hang in the database would keep
    // that end waiting for as long as the database hangs.
    const CDatabaseWatch databaseWatch(m_environment.clock, *this);
    CService service(m_environment, m_settings, *engine, *this, m_watchdog);
    AnswerOn(&service.Components().timers);
    const std::unique_ptr<CGKServerApp, decltype([](CGKServerApp* app) { app->AnswerOn(nullptr); })> answering(this);

    m_isServing = false;
    if (const auto failure = service.StartServer(m_ending.get_token())) {
        const Outcome outcome = m_ending.stop_requested() ? HandleMessages() : FailToStart(*failure);
        return m_hasLostDatabase ? Outcome::Failed : outcome;  // Also when the stuck call came back in time.
    }
    m_isServing = true;
    m_environment.observer.OnServiceStarted(service.Components());
    Announce(file);
    if (!m_ending.stop_requested()) StartWatchdog();

    const Outcome outcome = HandleMessages();
    if (IsEndLimited()) service.AnswerWaitingConsoles();  // It ends for its database.
    m_environment.observer.OnServiceStopping();
    return outcome;
}

/// Where the server runs, for whoever started it by hand.
void CGKServerApp::Announce(const CSettings& file) const {
    const DatabaseKind kind = DatabaseKindOf(file);
    const std::string database = kind == DatabaseKind::File ? m_environment.home.File(file.Get(GK_DB_FILE)).string()
                                 : kind == DatabaseKind::SqlServer
                                     ? fmt::format("ODBC data source {}", file.Get(GK_DB_SQL_SOURCE))
                                     : fmt::format("ODBC data source {}", file.Get(GK_DB_ENT_SOURCE));
    fmt::print(
        "GKServer serves the home {} with the database {}. Terminals connect to port {}, consoles and "
        "monitors to port {}.\n",
        m_environment.home.Root().string(), database, file.Get(GK_PORT_NODE), file.Get(GK_PORT_PV));
    std::fflush(stdout);
}

CGKServerApp::Outcome CGKServerApp::FailToStart(const StartFailure& failure) {
    // Only a watchdog that is there already tries again: after a failure that may pass, such as a database that is
    // away, or while it has not registered. A registered one is told below not to try again in vain. A start by hand
    // that fails starts none, so that it leaves no process behind.
    const bool isWatched = MailboxExists(m_environment.home, kWatchdogNames.mailbox);
    const bool isRetried = isWatched && (failure.isWorthRetrying || !m_watchdog.IsRegistered());

    // A watchdog that will try again needs no box that somebody has to close.
    TellWatchdogLog(NoticeText(failure.notice, failure.detail));
    if (isRetried) {
        WriteErrorLine(NoticeText(failure.notice, failure.detail));
        WriteErrorLine(fmt::format("{} starts the server again until it comes up; \"{} /STOP\" ends both.",
                                   kWatchdogNames.file, (ProgramFolder() / kServerNames.file).string()));
    } else {
        Report(failure.notice, failure.detail);
    }
    if (!failure.isWorthRetrying) m_watchdog.SayClosed();
    return Outcome::Failed;
}

CGKServerApp::Outcome CGKServerApp::HandleMessages() {
    while (const auto message = NextMessage()) {
        switch (message->id) {
            case WM_CLOSE: m_watchdog.SayClosed(); return Outcome::End;
            case WM_WATCHDOG_STOP: m_watchdog.SayClosed(); [[fallthrough]];
            case WM_WATCHDOG_ABORT:
            case WM_SVR_SHUTDOWN:
                if (message->id != WM_WATCHDOG_STOP) LimitTheEnd();
                m_watchdog.SayAborted();
                return Outcome::End;
            default: break;
        }
    }
    return Outcome::Restart;
}

std::optional<LocalMessage> CGKServerApp::NextMessage() {
    CUniqueLock lock(m_mutex);
    m_posted.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return !m_messages.empty() || m_restartAt; });
    const auto hasMessage = [this]() GK_REQUIRES(m_mutex) { return !m_messages.empty(); };
    if (m_restartAt && !m_posted.WaitUntil(lock, m_environment.clock, *m_restartAt, hasMessage)) {
        m_restartAt.reset();
        return std::nullopt;
    }
    const LocalMessage message = m_messages.front();
    m_messages.pop_front();
    return message;
}

void CGKServerApp::AnswerOn(CTimerQueue* timers) {
    const CLock lock(m_mutex);
    m_answering = timers;
}

void CGKServerApp::Post(const LocalMessage& message) {
    const CLock lock(m_mutex);
    m_messages.push_back(message);
    m_posted.NotifyAll();
    if (message.id == WM_CLOSE || message.id == WM_WATCHDOG_STOP) m_isToStayDown = true;
    for (const std::uint32_t last : {+WM_CLOSE, +WM_SVR_SHUTDOWN, WM_WATCHDOG_STOP, WM_WATCHDOG_ABORT}) {
        if (message.id == last) m_ending.request_stop();
    }
}

/// True when a watchdog runs afterwards.
bool CGKServerApp::StartWatchdog() const {
    if (m_environment.watchdogProgram.empty()) return false;
    try {
        if (CInstanceLock::Holder(m_environment.home, kWatchdogNames.lock)) return true;
        CProcess::StartDetached({.program = m_environment.watchdogProgram});
    } catch (const std::system_error& error) {
        WriteErrorLine(error.what());
        return false;
    }

    // Until it listens, it could not be told of a stop. The doors and the consoles do not wait for this thread.
    const CClock& clock = m_environment.clock;
    const TimePoint deadline = clock.Now() + kWatchdogStartPatience;
    while (!MailboxExists(m_environment.home, kWatchdogNames.mailbox)) {
        if (clock.Now() >= deadline) return false;
        clock.Sleep(kWatchdogPollInterval, {});
    }
    return true;
}

/// By its name, for it may not have registered yet, and would undo the stop.
void CGKServerApp::DismissWatchdog() const {
    PostLocalMessage(m_environment.home, kWatchdogNames.mailbox, {.id = WM_WATCHDOG_SERVER_CLOSED},
                     kStopRequestPatience);
}

bool IsStopSwitch(std::string_view commandLine) {
    return EqualsIgnoringCase(Trim(commandLine), "/STOP") || EqualsIgnoringCase(Trim(commandLine), "-STOP");
}

bool IsRemoteSession() {
    // A display of this machine has no host before its colon; one that is forwarded has.
    const std::string_view display = Variable("DISPLAY");
    const std::string_view host = display.substr(0, display.find(':'));
    const bool isForwarded = !host.empty() && host != "unix" && !host.starts_with('/');
    return HasDisplay() && (isForwarded || !Variable("XRDP_SESSION").empty());
}

}  // namespace gk::server
