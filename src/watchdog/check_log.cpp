#include "watchdog/check_log.h"

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/text.h"
#include "protocol/check_log.h"

namespace gk::watchdog {
namespace {

constexpr std::size_t kMaxErrorDescriptionBytes = 100;

struct Entry {
    const char* text = "";
    bool inList = true;
    bool inFile = true;
};

Entry EntryOf(LogEvent event) {
    switch (event) {
        case LogEvent::Started: return {.text = "Start GKSvrChk"};
        case LogEvent::Ended: return {.text = "End GKSvrChk"};
        case LogEvent::Terminated: return {.text = "Terminate GKServer"};
        case LogEvent::Restarted: return {.text = "Restart GKServer"};
        case LogEvent::ServerClosed: return {.text = "GKServer makes  GKSvrChk close", .inList = false};
        case LogEvent::DatabaseLost: return {.text = "SQL Server abnormal status"};
        case LogEvent::CheckingDatabase: return {.text = "Checking the SQL Server status.", .inFile = false};
        case LogEvent::Stopped: return {.text = "Stop GKSvrChk"};
        case LogEvent::WaitingForDatabase: return {.text = "Waiting for the database before GKServer starts again"};
    }
    return {};
}

}  // namespace

void CCheckLog::Write(LogEvent event) {
    const Entry entry = EntryOf(event);
    const std::string text = m_observer.Translate(entry.text);
    const DateFields now = m_clock.LocalNow().Fields();
    const std::string date = fmt::format("{:04}{:02}{:02}", now.year, now.month, now.day);
    const std::string time = fmt::format("{:02}:{:02}:{:02}", now.hour, now.minute, now.second);

    // Whoever started it without a display, or runs it as a service, sees what it does too.
    std::fputs(fmt::format("GKSvrChk [{} {}] {}\n", date, time, text).c_str(), stderr);
    if (entry.inList) m_observer.OnLogLine(fmt::format("[{} {}] {}", date, time, text));
    if (entry.inFile) {
        m_writer.Post([this, file = CheckLogEntryOf(now, text)] { WriteLogFile(file.fileName, file.line); });
    }
}

void CCheckLog::WriteLogFile(const std::string& name, const std::string& line) {
    try {
        AppendToFile(m_home.Folder(kCheckLogFolder) / name, line);
        m_isFailing = false;
    } catch (const std::system_error& error) {
        const std::string description = error.code().message();
        const std::string text = fmt::format("Error writing to {}\n{}", (m_home.File(kCheckLogFolder) / name).string(),
                                             CutText(description, kMaxErrorDescriptionBytes));
        std::fprintf(stderr, "%s\n", text.c_str());

        // One box for each outage, or a night of restarts would leave thousands.
        if (!std::exchange(m_isFailing, true)) m_observer.OnLogFailure(text);
    }
}

}  // namespace gk::watchdog
