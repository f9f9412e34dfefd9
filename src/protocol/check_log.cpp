#include "protocol/check_log.h"

#include <fmt/format.h>

#include "platform/file.h"

namespace gk::inline protocol {

CheckLogEntry CheckLogEntryOf(const DateFields& now, std::string_view text) {
    std::string line = fmt::format("[{:02}:{:02}:{:02}] ", now.hour, now.minute, now.second);
    for (const char character : text) {
        if (character == '\n') line += '\r';
        line += character;
    }
    line += "\r\n";
    return {.fileName = fmt::format("{:04}{:02}{:02}_chk.txt", now.year, now.month, now.day), .line = std::move(line)};
}

void AppendToCheckLog(const CHome& home, const CClock& clock, std::string_view text) {
    const CheckLogEntry entry = CheckLogEntryOf(clock.LocalNow().Fields(), text);
    AppendToFile(home.Folder(kCheckLogFolder) / entry.fileName, entry.line);
}

}  // namespace gk::inline protocol
