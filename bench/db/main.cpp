// bench_db [sqlite|postgres]
//
// Measures a durable access event against a bare insert, how the log's queries grow with the log, and what the last
// page of a crowded day costs against its first. The databases lie in the temporary folder, so that must be on a real
// disk. Exits with 1 when a target is missed.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>

#include "bench/db/bare_writer.h"
#include "db/storage/profile.h"
#include "testkit/base/manual_clock.h"
#include "testkit/database/installed_home.h"
#include "testkit/database/open_database.h"
#include "testkit/database/postgres_cluster.h"

namespace gk::bench {
namespace {

using namespace db;

constexpr double kTargetWriteRatio = 0.7;
constexpr double kTargetGrowth = 3;
constexpr double kTargetUserGrowth = 1.5;
constexpr double kTargetLastPage = 1.5;
constexpr double kTargetMegabytes = 50;

constexpr int kWrites = 2'000;
constexpr int kQueries = 200;
constexpr std::int32_t kEventsPerDay = 1'000;
constexpr std::int32_t kSmallLog = 10'000;
constexpr std::int32_t kLargeLog = 1'000'000;
constexpr std::int32_t kPageSize = 100;
constexpr std::int32_t kEventsPerUser = 30;
constexpr std::int32_t kCrowdedDay = 30'000;
constexpr std::int32_t kLongPage = 1'000;

/// A user's ID has seven digits, the first of them 1.
constexpr std::int32_t kFirstUser = 1'000'000;
constexpr std::int32_t kUserIdLength = 7;

struct Engine {
    std::string_view name;
    /// Of the event numbered n: {0} a day, each {1} after the one before, going back from 2026.
    std::string_view eventTime;
    std::string_view afterFill;
};

constexpr Engine kSqlite = {"sqlite",
                            "strftime('%Y-%m-%d %H:%M:%f', '2026-01-01', -(n / {0}) || ' days', (n % {0}) || ' {1}s')"};

/// The server keeps its statistics up to date by itself, but not within seconds.
constexpr Engine kPostgres = {"postgres",
                              "TIMESTAMP '2026-01-01' - (n / {0}) * INTERVAL '1 day' + (n % {0}) * INTERVAL '1 {1}'",
                              "VACUUM ANALYZE"};

using Task = std::function<void()>;

void Check(ResultCode result) {
    if (result != kOk) throw std::runtime_error(fmt::format("{:#x}: {}", result, testkit::LastDatabaseError()));
}

/// The median microseconds of each task. They take turns, so that a change of the machine's load hits all alike. What
/// a task needs done before it, `before` does untimed.
std::vector<double> MedianTimes(const std::vector<Task>& tasks, int rounds,
                                const std::function<void(std::size_t task)>& before = {}) {
    std::vector<std::vector<double>> times(tasks.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t task = 0; task < tasks.size(); ++task) {
            if (before) before(task);
            const TimePoint start = SystemClock().Now();
            tasks[task]();
            times[task].push_back(std::chrono::duration<double, std::micro>(SystemClock().Now() - start).count());
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& samples : times) {
        std::ranges::sort(samples);
        medians.push_back(samples[samples.size() / 2]);
    }
    return medians;
}

bool Report(std::string_view what, double figure, std::string_view target, bool met) {
    fmt::print("  {:<58} {:6.2f}  ({}){}\n", what, figure, target, met ? "" : "  MISSED");
    return met;
}

bool MeasureWrites(const CSettings& settings) {
    const testkit::CInstalledHome home(settings);
    const testkit::COpenDatabase database;
    CBareWriter bare(Profile(home).main);
    GKDB_LOGINLOGINFO event = {.logtime = testkit::At(2020, 1, 1),
                               .userid = FixedText<16>("1000"),
                               .nodeid = 1,
                               .slogtime = testkit::At(2020, 1, 1)};

    const std::vector<double> times =
        MedianTimes({[&] { bare.Write(++event.nodeindex); },
                     [&] { Check(GKDB_WriteLoginEventLog(database, &event, nullptr, kCommit)); }},
                    kWrites);
    const double ratio = times[0] / times[1];
    return Report(fmt::format("durable event, {:.0f} us against {:.0f} us bare", times[1], times[0]), ratio,
                  fmt::format("at least {}", kTargetWriteRatio), ratio >= kTargetWriteRatio);
}

/// A database whose log has that many events, of one user for every 30 at 20 terminals, `eventsPerDay` a day a minute
/// apart, or a second when there are more than a day has minutes.
class CFilledLog {
public:
    CFilledLog(const Engine& engine, const CSettings& settings, std::int32_t events,
               std::int32_t eventsPerDay = kEventsPerDay)
        : m_home(settings) {
        constexpr std::int32_t kMinutesADay = 24 * 60;
        const DataSource source = Profile(m_home).main;
        CConnection connection(source, {.autoCommit = true});
        const std::string eventTime = fmt::format(fmt::runtime(engine.eventTime), eventsPerDay,
                                                  eventsPerDay > kMinutesADay ? "second" : "minute");
        const std::string userid =
            fmt::format("({} + n % {}) || '{:0>{}}'", kFirstUser, std::max(events / kEventsPerUser, 1), "",
                        kMaxUserIdLength - kUserIdLength);
        connection.Execute({fmt::format(
            "INSERT INTO HVGK_LOG (nodeindex, logtime, slogtime, userid, nodeid, authtype, authresult, Checked) "
            "WITH RECURSIVE numbers (n) AS (SELECT {0} UNION ALL SELECT n - 1 FROM numbers WHERE n > 0) "
            "SELECT n, {1}, {1}, {2}, 1 + n % 20, 1, 0, 0 FROM numbers",
            events - 1, eventTime, userid)});
        connection.Execute({fmt::format("UPDATE HVGK_SYSTEM SET useridlen = {}", kUserIdLength)});
        if (!engine.afterFill.empty()) connection.Execute({std::string(engine.afterFill)});
        Check(GKDB_ConnectToODBC(&m_handle, source.name.c_str(), source.user.c_str(), nullptr));
    }
    CFilledLog(const CFilledLog&) = delete;
    CFilledLog& operator=(const CFilledLog&) = delete;
    ~CFilledLog() { GKDB_CloseODBC(m_handle); }

    void CountDay() const {
        GKDB_LOGINLOGQUERY query = OneDay();
        std::int32_t count = 0;
        Check(GKDB_GetLoginEventLogCount(m_handle, &query, &count, kAdminPrivilege, nullptr));
        if (count != kEventsPerDay) throw std::runtime_error("The day has the wrong number of events");
    }

    void ReadFirstPage() const {
        GKDB_LOGINLOGQUERY query = OneDay();
        std::vector<LoginDepartmentRow> rows(kPageSize);
        const std::uint32_t privid = kAdminPrivilege;
        Check(
            GKDB_GetLoginEventLogListEx(m_handle, &query, 0, kPageSize, rows.data(), nullptr, &privid, 0, 0, nullptr));
    }

    void FindLatestAccess() const { Check(GKDB_GetLatestLogUserInTerminal(m_handle, kUser, nullptr, nullptr)); }

    /// Of all days, newest first, as a console searches them.
    void ReadUsersEvents() const {
        GKDB_LOGINLOGQUERY query = {.listtype = LoginLogListType::WithDepartment,
                                    .searchtype = LoginLogSearch::UserIdPrefix,
                                    .keyword = FixedText<52>(kUser),
                                    .fromdate = testkit::At(2000, 1, 1),
                                    .todate = testkit::At(2030, 1, 1),
                                    .sortkey = LoginLogSortKey::Time,
                                    .sortorder = SortOrder::Descending};
        if (ReadPage(query, 0, kPageSize) != kEventsPerUser) throw std::runtime_error("The user has the wrong events");
    }

    /// The page of the first day of 2026 that begins with that row, newest first.
    std::int32_t ReadPageOfNewYear(std::int32_t start) const {
        GKDB_LOGINLOGQUERY query = OneDay();
        query.fromdate = testkit::At(2026, 1, 1);
        query.todate = testkit::At(2026, 1, 1, 23, 59, 59);
        return ReadPage(query, start, kLongPage);
    }

private:
    static constexpr const char* kUser = "1000042";

    static GKDB_LOGINLOGQUERY OneDay() {
        return {.listtype = LoginLogListType::WithDepartment,
                .fromdate = testkit::At(2025, 12, 28),
                .todate = testkit::At(2025, 12, 28, 23, 59, 59),
                .sortkey = LoginLogSortKey::Time,
                .sortorder = SortOrder::Descending};
    }

    std::int32_t ReadPage(GKDB_LOGINLOGQUERY& query, std::int32_t start, std::int32_t max) const {
        std::vector<LoginDepartmentRow> rows(max);
        const std::uint32_t privid = kAdminPrivilege;
        std::int32_t fetched = 0;
        Check(GKDB_GetLoginEventLogListEx(m_handle, &query, start, max, rows.data(), &fetched, &privid, 0, 0, nullptr));
        return fetched;
    }

    testkit::CInstalledHome m_home;
    GKDB_HANDLE m_handle = nullptr;
};

bool MeasureGrowth(const CFilledLog& small, const CFilledLog& large) {
    struct Growth {
        std::string_view name;
        void (CFilledLog::*query)() const;
        double target;
    };
    const Growth queries[] = {{"a day's count", &CFilledLog::CountDay, kTargetGrowth},
                              {"a day's first page", &CFilledLog::ReadFirstPage, kTargetGrowth},
                              {"a user's latest access", &CFilledLog::FindLatestAccess, kTargetGrowth},
                              {"a user's events of all days", &CFilledLog::ReadUsersEvents, kTargetUserGrowth}};
    bool met = true;
    for (const Growth& query : queries) {
        const std::vector<double> times =
            MedianTimes({[&] { (small.*query.query)(); }, [&] { (large.*query.query)(); }}, kQueries);
        const double growth = times[1] / times[0];
        met &= Report(fmt::format("{}, {:.0f} us against {:.0f} us", query.name, times[1], times[0]), growth,
                      fmt::format("at most {}", query.target), growth <= query.target);
    }
    return met;
}

/// A console reads the pages of the day one after the other, so the page before the last is read just before it.
bool MeasureLastPage(const CFilledLog& day) {
    constexpr std::int32_t kLastStart = kCrowdedDay - kLongPage;
    const std::vector<double> times = MedianTimes({[&] { day.ReadPageOfNewYear(0); },
                                                   [&] {
                                                       if (day.ReadPageOfNewYear(kLastStart) != kLongPage)
                                                           throw std::runtime_error("The last page is short");
                                                   }},
                                                  kQueries / 10, [&](std::size_t task) {
                                                      if (task == 1) day.ReadPageOfNewYear(kLastStart - kLongPage);
                                                  });
    const double ratio = times[1] / times[0];
    return Report(
        fmt::format("last page of {} events, {:.0f} us against the first's {:.0f} us", kCrowdedDay, times[1], times[0]),
        ratio, fmt::format("at most {}", kTargetLastPage), ratio <= kTargetLastPage);
}

bool Measure(const Engine& engine) {
    fmt::print("{}, with {} against {} events\n", engine.name, kLargeLog, kSmallLog);
    std::optional<testkit::CPostgresCluster> cluster;
    if (&engine == &kPostgres) cluster.emplace(testkit::CPostgresCluster::Commits::Durable);
    const auto settings = [&] { return cluster ? cluster->Settings(DatabaseKind::SqlServer) : CSettings(); };

    bool met = MeasureWrites(settings());
    const CFilledLog small(engine, settings(), kSmallLog);
    const testkit::COpenDatabase main;  // It tells the module the version of the schema.
    met &= MeasureGrowth(small, CFilledLog(engine, settings(), kLargeLog));
    met &= MeasureLastPage(CFilledLog(engine, settings(), kCrowdedDay, kCrowdedDay));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double megabytes = usage.ru_maxrss / 1'024.0;
    return Report("peak memory of this process, MB", megabytes, fmt::format("under {}", kTargetMegabytes),
                  megabytes < kTargetMegabytes) &&
           met;
}

}  // namespace
}  // namespace gk::bench

int main(int argc, char** argv) {
    using namespace gk::bench;
    try {
        bool met = true;
        for (const Engine* engine : {&kSqlite, &kPostgres}) {
            if (argc < 2 || engine->name == argv[1]) met &= Measure(*engine);
        }
        return met ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& problem) {
        fmt::print(stderr, "bench_db: {}\n", problem.what());
        return EXIT_FAILURE;
    }
}
