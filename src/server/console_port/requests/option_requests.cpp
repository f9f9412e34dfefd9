#include "server/backup.h"
#include "server/console_port/route.h"
#include "server/core/options.h"
#include "server/core/service_host.h"
#include "server/logs/access_files.h"
#include "server/logs/output_files.h"
#include "server/users/user_cache.h"

namespace gk::server::console_port {
namespace {

constexpr std::size_t kMaxStoredPathLength = 254;
constexpr std::int32_t kMaxFingerCount = 2;
constexpr std::int32_t kHoursInADay = 24;
constexpr std::int32_t kShortestIdentifyTimeout = 2;
constexpr std::int32_t kLongestIdentifyTimeout = 80;

ResultCode GetOptions(Request& request) {
    GKDB_SERVEROPTION options = request.services.options.Get();
    if (request.console.Check(kAnyOperator) != kOk) {
        // What a log-in dialog needs, and no more.
        options = {.useridlen = options.useridlen,
                   .fingercnt = options.fingercnt,
                   .userf = options.userf,
                   .enctype = options.enctype};
    }
    request.payload.AddRecord(options);
    return kOk;
}

/// The server writes to these paths on its own, for as long as the options stand, so they are held to the output
/// folders as a console's backup and export are. A path that is not in use cannot be changed, so every stored path has
/// been checked. The backup is no text log, and the text log replaces no copy of a database.
ResultCode SettlePaths(const CHome& home, const GKDB_SERVEROPTION& current, GKDB_SERVEROPTION& wanted) {
    const COutputFiles files(home);
    const auto fits = [](std::string_view path) { return path.size() <= kMaxStoredPathLength; };
    const bool writesTextLog =
        wanted.use_autologtext == LogTextMode::OneFile || wanted.use_autologtext == LogTextMode::DailyFiles;
    if (!writesTextLog) wanted.logtext_path = current.logtext_path;

    if (wanted.use_autobackup == 0) {
        wanted.backup_path = current.backup_path;
    } else if (const Path backup = wanted.backup_path.View(); !fits(wanted.backup_path) ||
                                                              !files.AllowsOutput(backup) ||
                                                              CAccessFiles::IsTextLog(home, wanted, backup)) {
        return GKSERVER_ERROR_INVALIDBACKUPPATH;
    }

    // The daily files take the path's name without its extension, which a short name or a folder's own would put
    // beside the folder; any day's file stands for all of them.
    const auto allowsTextLog = [&](std::string_view path) {
        return files.AllowsExport(Path(path)) && (wanted.use_autologtext != LogTextMode::DailyFiles ||
                                                  files.AllowsExport(CAccessFiles::DailyFile(home, path, OleDate())));
    };
    if (writesTextLog && (!fits(wanted.logtext_path) || !allowsTextLog(wanted.logtext_path.View()))) {
        return GKSERVER_ERROR_INVALIDLOGTEXT;
    }
    return kOk;
}

/// Whether users are stored in another form from now on, which every terminal must share.
bool ChangesUserForm(const GKDB_SERVEROPTION& current, const GKDB_SERVEROPTION& wanted) {
    return wanted.useridlen != current.useridlen || wanted.fingercnt != current.fingercnt;
}

ResultCode CheckUserForm(const UserCounts& counts, const GKDB_SERVEROPTION& current, const GKDB_SERVEROPTION& wanted) {
    if (wanted.useridlen < kMinUserIdLength || wanted.useridlen > kMaxUserIdLength) {
        return GKSERVER_ERROR_INVALIDUSERIDLEN;
    }
    if (wanted.fingercnt < 1 || wanted.fingercnt > kMaxFingerCount) return GKSERVER_ERROR_INVALIDFINGERCNT;
    if (counts.users == 0) return kOk;
    if (wanted.useridlen < current.useridlen) return GKSERVER_ERROR_INVALIDUSERIDLEN_2;
    if (wanted.fingercnt < current.fingercnt) return GKSERVER_ERROR_INVALIDFINGERCNT_2;
    return ChangesUserForm(current, wanted) && counts.links > 0 ? GKSERVER_ERROR_NODEUSERNOTEMPTY : kOk;
}

ResultCode CheckTimes(const GKDB_SERVEROPTION& wanted) {
    if (wanted.backup_cycle < 1) return GKSERVER_ERROR_INVALIDBACKUPCYCLE;
    if (wanted.backup_time < 0 || wanted.backup_time >= kHoursInADay) return GKSERVER_ERROR_INVALIDBACKUPTIME;
    const std::int32_t timeout = wanted.identify_timeout;
    if (timeout != 0 && (timeout < kShortestIdentifyTimeout || timeout > kLongestIdentifyTimeout)) {
        return GKSERVER_ERROR_INVALIDIDENTIFYTIMEOUT;
    }
    return kOk;
}

/// What must happen for new options to take effect.
enum class Consequence { None, DropTerminals, Restart };

ResultCode StoreOptions(Request& request, Consequence& consequence) {
    const Services& services = request.services;
    auto wanted = request.arguments.ReadPadded<GKDB_SERVEROPTION>();

    const CUserCache::CEditor noNewUsersOrLinks = services.users.Edit();
    const GKDB_SERVEROPTION current = services.options.Get();
    const UserCounts counts = services.users.Counts();
    ResultCode result = SettlePaths(services.home, current, wanted);
    if (result == kOk) result = CheckUserForm(counts, current, wanted);
    if (result == kOk) result = CheckTimes(wanted);
    if (result == kOk) result = services.options.Store(request.Database(), wanted);
    if (result == kOk && ChangesUserForm(current, wanted)) {
        consequence = counts.users > 0 ? Consequence::Restart : Consequence::DropTerminals;
    }
    return result;
}

ResultCode SetOptions(Request& request) {
    Consequence consequence = Consequence::None;
    if (const ResultCode result = StoreOptions(request, consequence); result != kOk) return result;

    const Services& services = request.services;
    if (consequence == Consequence::DropTerminals) termlink::GKCOM_DisconnectTerminal(0, /*notice=*/true);
    if (consequence == Consequence::Restart) {
        request.afterReply = [&services] { services.host.ScheduleRestart(); };
    } else {
        services.backup.Reschedule();
    }
    return kOk;
}

/// A copy of the database in place of the server's own text log would take that record of accesses away.
ResultCode BackUp(Request& request) {
    const Services& services = request.services;
    const Path target = request.arguments.ReadText();
    if (!COutputFiles(services.home).AllowsOutput(target) ||
        CAccessFiles::IsTextLog(services.home, services.options.Get(), target)) {
        return GKSERVER_ERROR_INVALIDBACKUPPATH;
    }
    return request.services.backup.CopyDatabaseFile(target);
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_SYSTEM_OPTION, .handle = GetOptions},
    {.id = PVREQ_SET_SYSTEM_OPTION,
     .handle = SetOptions,
     .log = LogRule{LogKind::SystemOption, SystemCategory::System, SystemAction::OptionsUpdated}},
    {.id = PVREQ_MANUAL_BACKUP,
     .handle = BackUp,
     .log = LogRule{LogKind::SystemOption, SystemCategory::System, SystemAction::ManualBackup}},
};

}  // namespace

std::span<const Route> OptionRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
