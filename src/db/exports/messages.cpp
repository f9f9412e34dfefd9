#include "db/api/messages.h"

#include "db/lists/list_engine.h"

namespace gk::db {
namespace {

struct LineColumns {
    std::string_view number;  ///< Not stored: a read selects it as a constant.
    std::string_view text;
};

constexpr LineColumns kLines[] = {
    {"0", "message1"}, {"1", "message2"}, {"2", "message3"}, {"3", "message4"}, {"4", "message5"}};
constexpr std::string_view kSortColumns[] = {"userid", "targetdate"};

/// A row without a user is shown as a message for everybody.
constexpr std::string_view kListedOwner = "COALESCE(NULLIF(userid, ''), '1')";

enum class Numbers { Without, With };

/// The fields of a `GKCustomMessages`.
Fields LineFields(Numbers numbers) {
    Fields fields;
    for (std::size_t line = 0; line < std::size(kLines); ++line) {
        const auto add = [&](Field field) {
            field.offset += line * sizeof(GKCustomMessage);
            fields.push_back(field);
        };
        add(Column(kLines[line].text, &GKCustomMessage::text, FieldType::FullText));
        if (numbers == Numbers::With) add(Column(kLines[line].number, &GKCustomMessage::number));
    }
    return fields;
}

ColumnValues CommonKey() {
    return {{"userid", std::string(kCommonMessageUserId)}};
}

ColumnValues OwnerKey(const CStore& store, std::string_view userid) {
    return userid.empty() ? CommonKey() : ColumnValues{{"userid", store.UserId(userid)}};
}

ColumnValues DayKey(OleDate date) {
    Require(date.IsValid());
    return {{"targetdate", date.StartOfDay()}};
}

/// The message for everybody holds whatever the day.
ColumnValues MessageKey(const CStore& store, std::string_view userid, OleDate date) {
    return userid.empty() ? CommonKey() : OwnerKey(store, userid) + DayKey(date);
}

Planner MessageList(const GKDB_MESSAGEQUERY* given) {
    return [query = given ? *given : GKDB_MESSAGEQUERY()](const CStore&, ListUse) {
        using Row = GKDB_MESSAGELISTROW;
        Require(query.listtype == 0);
        std::string order = OrderBy(Choose(kSortColumns, query.sortkey), query.sortorder, "userid, targetdate");
        ColumnValues owner;
        if (query.searchtype == MessageSearch::UserId) {
            owner = query.keyword.Empty() ? CommonKey() : ColumnValues{{"userid", PadUserId(query.keyword)}};
        }
        const Fields key = {Column(kListedOwner, &Row::userid, FieldType::UserId),
                            Column("targetdate", &Row::targetdate, FieldType::Day)};
        return ListPlan{.kind = ListKind::Messages,
                        .row = RowLayout{sizeof(Row), key + Within(&Row::lines, LineFields(Numbers::With))},
                        .source = std::string(HVGK_MESSAGE),
                        .condition = Matching(owner),
                        .order = std::move(order)};
    };
}

}  // namespace

ResultCode GKDB_RegisterCustomMessage(GKDB_HANDLE handle, const GKDB_CUSTOMMESSAGE* message, GKDB_ERRORINFO* error,
                                      std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues lines = store.Values(LineFields(Numbers::Without), Required(message).lines);
        store.Insert(HVGK_MESSAGE, OwnerKey(store, message->userid) + DayKey(message->targetdate) + lines);
    });
}

ResultCode GKDB_UpdateCustomMessage(GKDB_HANDLE handle, const GKDB_CUSTOMMESSAGE* message, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues lines = store.Values(LineFields(Numbers::Without), Required(message).lines);
        store.UpdateExisting(HVGK_MESSAGE, lines, MessageKey(store, message->userid, message->targetdate));
    });
}

ResultCode GKDB_GetCustomMessage(GKDB_HANDLE handle, const char* userid, OleDate date, GKCustomMessages* block,
                                 GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(userid && block && date != OleDate());
        GKCustomMessages lines;
        store.Load(HVGK_MESSAGE, LineFields(Numbers::With), MessageKey(store, userid, date), &lines);
        *block = lines;
    });
}

ResultCode GKDB_DeleteCustomMessageInfo(GKDB_HANDLE handle, const char* userid, const char* date, GKDB_ERRORINFO* error,
                                        std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(userid && date);
        const std::optional<OleDate> day = OleDate::Parse(date);
        Require(day || *date == '\0');
        store.Delete(HVGK_MESSAGE, OwnerKey(store, userid) + (day ? DayKey(*day) : ColumnValues()));
    });
}

ResultCode GKDB_GetCustomMessageCount(GKDB_HANDLE handle, const GKDB_MESSAGEQUERY* query, std::int32_t* count,
                                      GKDB_ERRORINFO*) {
    return CountList(handle, MessageList(query), count);
}

ResultCode GKDB_GetCustomMessageList(GKDB_HANDLE handle, const GKDB_MESSAGEQUERY* query, std::int32_t start,
                                     std::int32_t max, GKDB_MESSAGELISTROW* rows, std::int32_t* fetched,
                                     GKDB_ERRORINFO* error) {
    return ReadList(handle, MessageList(query), {start, max, rows, fetched}, error);
}

}  // namespace gk::db
