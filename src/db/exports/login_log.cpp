#include <fmt/format.h>

#include "db/api/logs.h"
#include "db/lists/log_lists.h"

namespace gk::db {
namespace {

constexpr std::string_view kAttendanceTable = "pa180s";
constexpr std::size_t kAttendanceIdLength = 6;

bool HasMarks(const CStore& store) {
    return store.Installation().SchemaVersion() >= kFirstVersionWithMarks;
}

template <class Event>
Fields EventFields(const CStore& store) {
    Fields fields = {Column("nodeindex", &Event::nodeindex),
                     Column("logtime", &Event::logtime),
                     Column("userid", &Event::userid, FieldType::UserId),
                     Column("nodeid", &Event::nodeid),
                     Column("authtype", &Event::authtype),
                     Column("authresult", &Event::authresult),
                     Column("openresult", &Event::openresult),
                     Column("functionno", &Event::functionno)};
    if constexpr (requires { &Event::serverid; }) fields.push_back(Column("serverid", &Event::serverid));
    if (!HasMarks(store)) return fields;
    return fields + Fields{Column("slogtime", &Event::slogtime), Column("Checked", &Event::Checked)};
}

template <class Event>
ResultCode WriteEvent(GKDB_HANDLE handle, const Event* event, GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Fields fields = EventFields<Event>(store);
        if constexpr (requires { &Event::reserved; }) {
            if (HasMarks(store)) fields.push_back(Column("reserved", &Event::reserved));
        }
        store.Insert(HVGK_LOG, store.Values(fields, Required(event)));
    });
}

template <class Event>
ResultCode ReadEvent(GKDB_HANDLE handle, std::int32_t logindex, Event* event, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_LOG, EventFields<Event>(store), {{"logindex", logindex}}, event);
        event->logindex = logindex;
    });
}

RowAction Marking(std::int32_t mark, std::int32_t checked) {
    if (!mark) return {};
    return [checked](const CStore& store, ByteSpan row) {
        // Every layout begins like this one.
        const std::int32_t logindex = ReadPaddedRecord<GKDB_LOGINLOGLISTROW>(row).logindex;
        store.Update(HVGK_LOG, {{"Checked", checked}}, {{"logindex", logindex}});
    };
}

}  // namespace

ResultCode GKDB_WriteLoginEventLog(GKDB_HANDLE handle, const GKDB_LOGINLOGINFO* event, GKDB_ERRORINFO* error,
                                   std::int32_t commit) {
    return WriteEvent(handle, event, error, commit);
}

ResultCode GKDB_GetLoginEventLog(GKDB_HANDLE handle, std::int32_t logindex, GKDB_LOGINLOGINFO* event,
                                 GKDB_ERRORINFO* error) {
    return ReadEvent(handle, logindex, event, error);
}

ResultCode GKDB_WriteLoginEventLogENT(GKDB_HANDLE handle, const GKDB_LOGINLOGINFOENT* event, GKDB_ERRORINFO* error,
                                      std::int32_t commit) {
    return WriteEvent(handle, event, error, commit);
}

ResultCode GKDB_GetLoginEventLogENT(GKDB_HANDLE handle, std::int32_t logindex, GKDB_LOGINLOGINFOENT* event,
                                    GKDB_ERRORINFO* error) {
    return ReadEvent(handle, logindex, event, error);
}

ResultCode GKDB_WriteLoginEventLogD(GKDB_HANDLE handle, const GKDB_LOGINLOGINFO* event, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const DateFields day = Required(event).logtime.Fields();
        store.Insert(kAttendanceTable, {{"cmp", "E"},
                                        {"emp", std::string(CutText(event->userid, kAttendanceIdLength))},
                                        {"idtype", std::to_string(event->functionno).substr(0, 1)},
                                        {"idtime", event->logtime},
                                        {"idday", fmt::format("{:4}{:02}{:02}", day.year, day.month, day.day)}});
    });
}

ResultCode GKDB_DeleteLoginEventLog(GKDB_HANDLE handle, OleDate from, OleDate to, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.Connection().Execute(DeleteStatement(HVGK_LOG, Between("logtime", from, to)));
    });
}

ResultCode GKDB_GetLoginEventLogCount(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                      std::uint32_t privid, GKDB_ERRORINFO* error) {
    return CountList(handle, LoginLogList(query, privid), count, error);
}

ResultCode GKDB_OpenLoginEventLogList(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                      GKDB_LISTHANDLE* list, std::uint32_t privid, GKDB_ERRORINFO* error) {
    return OpenList(handle, LoginLogList(query, privid), count, list, error);
}

ResultCode GKDB_GetLoginEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                     void* rows, std::int32_t* fetched, std::int32_t mark, std::int32_t checked,
                                     GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::LoginLog, list, {start, max, rows, fetched}, error, Marking(mark, checked));
}

ResultCode GKDB_GetLoginEventLogListEx(GKDB_HANDLE handle, GKDB_LOGINLOGQUERY* query, std::int32_t start,
                                       std::int32_t max, void* rows, std::int32_t* fetched, const std::uint32_t* privid,
                                       std::int32_t mark, std::int32_t checked, GKDB_ERRORINFO* error) {
    const auto planner = [&](const CStore& store, ListUse use) {
        return LoginLogList(query, Required(privid))(store, use);
    };
    return ReadList(handle, planner, {start, max, rows, fetched}, error, Marking(mark, checked));
}

ResultCode GKDB_CloseLoginEventLogList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetLoginEventLogCountENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                         GKDB_ERRORINFO* error) {
    return CountList(handle, LoginLogListENT(query), count, error);
}

ResultCode GKDB_OpenLoginEventLogListENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query, std::int32_t* count,
                                         GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, LoginLogListENT(query), count, list, error);
}

ResultCode GKDB_GetLoginEventLogListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                        void* rows, std::int32_t* fetched, std::int32_t mark, std::int32_t checked,
                                        GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::LoginLogENT, list, {start, max, rows, fetched}, error, Marking(mark, checked));
}

ResultCode GKDB_GetLoginEventLogListExENT(GKDB_HANDLE handle, const GKDB_LOGINLOGQUERY* query, std::int32_t start,
                                          std::int32_t max, void* rows, std::int32_t* fetched, std::int32_t mark,
                                          std::int32_t checked, GKDB_ERRORINFO* error) {
    return ReadList(handle, LoginLogListENT(query), {start, max, rows, fetched}, error, Marking(mark, checked));
}

}  // namespace gk::db
