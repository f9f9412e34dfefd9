#include <algorithm>
#include <set>
#include <system_error>
#include <vector>

#include <fcntl.h>

#include "server/console_port/route.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/logs/access_files.h"
#include "server/logs/access_lines.h"
#include "server/logs/output_files.h"

namespace gk::server::console_port {
namespace {

constexpr std::int32_t kPageRows = 1000;
constexpr ResultCode kWriteFailed = 1;

/// The text files of one export: the target itself, or one beside it for each day. Each replaces what had its name.
class CExportFiles {
public:
    CExportFiles(const Services& services, Path target, bool perDay)
        : m_home(services.home),
          m_allowed(services.home),
          m_options(services.options.Get()),
          m_edition(services.settings.edition),
          m_target(std::move(target)),
          m_perDay(perDay) {}

    bool HasValidTarget() const { return Allows(m_target); }

    /// Every line has been written when it returns.
    ResultCode Write(std::span<const LoginTerminalRow> rows) {
        for (const LoginTerminalRow& row : rows) {
            if (const ResultCode result = WriteLoginLogLine(row); result != kOk) return result;
        }
        return Flush();
    }

private:
    /// Not the server's own text log either, which an export would cut short.
    bool Allows(const Path& path) const {
        return m_allowed.AllowsExport(path) && !CAccessFiles::IsTextLog(m_home, m_options, path);
    }

    ResultCode WriteLoginLogLine(const LoginTerminalRow& row);
    ResultCode Open(const std::string& day);
    ResultCode Flush();

    const CHome& m_home;
    const COutputFiles m_allowed;
    const GKDB_SERVEROPTION m_options;
    const CEdition m_edition;
    const Path m_target;
    const bool m_perDay;

    std::set<std::string> m_daysBegun;  // The rows of one day need not follow each other.
    std::string m_day;
    Path m_path;
    CDescriptor m_file;
    std::string m_lines;
};

ResultCode CExportFiles::WriteLoginLogLine(const LoginTerminalRow& row) {
    const std::string day = m_perDay ? CompactDate(row.logtime) : std::string();
    if (!m_file || day != m_day) {
        ResultCode result = Flush();
        if (result == kOk) result = Open(day);
        if (result != kOk) return result;
    }
    m_lines += StoredEventLine({.time = row.logtime,
                                .userId = row.userid,
                                .node = row.nodeid,
                                .authType = row.authtype,
                                .authResult = row.authresult,
                                .functionKey = row.functionno},
                               m_edition);
    return kOk;
}

ResultCode CExportFiles::Open(const std::string& day) {
    m_day = day;
    m_path = m_target;
    if (m_perDay) m_path.replace_filename(m_target.stem().string() + "_" + day + m_target.extension().string());

    const bool begins = m_daysBegun.insert(day).second;
    if (begins && !Allows(m_path)) return GKSERVER_ERROR_INVALIDLOGTEXT;
    try {
        m_file = OpenFile(m_path, O_WRONLY | O_CREAT | (begins ? O_TRUNC : O_APPEND), kOrdinaryFile);
        return kOk;
    } catch (const std::system_error&) {
        return GKSERVER_ERROR_INVALIDLOGTEXT;
    }
}

ResultCode CExportFiles::Flush() {
    try {
        if (!m_lines.empty()) WriteAll(m_file, m_lines, m_path);
        m_lines.clear();
        return kOk;
    } catch (const std::system_error&) {
        return kWriteFailed;
    }
}

/// Holds one page at a time. The progress counts each row twice, when it is read and when it is written, and consoles
/// expect it to end one short of the total.
ResultCode SaveTextLog(Request& request) {
    constexpr std::uint32_t kEveryScope = kAdminPrivilege;
    const Path target = request.arguments.ReadText();
    auto query = request.arguments.ReadPadded<GKDB_LOGINLOGQUERY>();
    query.listtype = LoginLogListType::WithTerminal;
    CExportFiles files(request.services, target, request.ReadFlag());
    if (!files.HasValidTarget()) return GKSERVER_ERROR_INVALIDLOGTEXT;

    std::int32_t count = 0;
    ResultCode result = db::GKDB_GetLoginEventLogCount(request.Db(), &query, &count, kEveryScope, nullptr);
    if (result != kOk) return result;
    const std::uint32_t total = 2U * count;
    request.console.SendExportProgress(0, total, /*start=*/true);

    std::vector<LoginTerminalRow> page(kPageRows);
    std::int32_t fetched = 0;
    for (std::int32_t written = 0; written < count; written += fetched) {
        result = db::GKDB_GetLoginEventLogListEx(request.Db(), &query, written, std::min(kPageRows, count - written),
                                                 page.data(), &fetched, &kEveryScope, 0, 0, nullptr);
        if (result != kOk || fetched == 0) return result;
        request.console.SendExportProgress(2U * written + fetched, total, /*start=*/false);

        result = files.Write(std::span(page).first(fetched));
        if (result != kOk) return result;
        request.console.SendExportProgress(std::min(2U * (written + fetched), total - 1), total, /*start=*/false);
    }
    return kOk;
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_SAVE_TEXT_LOG, .handle = SaveTextLog},
};

}  // namespace

std::span<const Route> ExportRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
