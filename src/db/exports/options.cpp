#include "db/api/options.h"

#include "db/core/guard.h"
#include "protocol/edition.h"

namespace gk::db {
namespace {

/// From this version of the schema on, the options have the two log filters.
constexpr std::int32_t kFirstVersionWithFilters = 1;

template <class Option>
Fields BasicFields() {
    return {Column("useridlen", &Option::useridlen), Column("fingercnt", &Option::fingercnt),
            Column("userf", &Option::userf),         Column("logage", &Option::logage),
            Column("sl_verify", &Option::sl_verify), Column("sl_identify", &Option::sl_identify),
            Column("enctype", &Option::enctype)};
}

template <class Option>
Fields FilterFields() {
    return {Column("slogfilter", &Option::slogfilter), Column("alogfilter", &Option::alogfilter)};
}

template <class Option>
Fields MultiServerFields() {
    return BasicFields<Option>() + FilterFields<Option>() +
           Fields{Column("identify_timeout", &Option::identify_timeout), Column("check_fp", &Option::check_fp)};
}

Fields ServerOptionFields(const CStore& store) {
    using Option = GKDB_SERVEROPTION;
    const Fields files = {Column("use_autobackup", &Option::use_autobackup),
                          Column("backup_path", &Option::backup_path, FieldType::Path),
                          Column("backup_time", &Option::backup_time),
                          Column("backup_cycle", &Option::backup_cycle),
                          Column("use_autologtext", &Option::use_autologtext),
                          Column("logtext_path", &Option::logtext_path, FieldType::Path)};
    const bool hasFilters = store.Installation().SchemaVersion() >= kFirstVersionWithFilters;
    return BasicFields<Option>() + files + (hasFilters ? FilterFields<Option>() : Fields());
}

Fields SystemOptionFields() {
    using Option = GKDB_SYSTEMOPTIONENT;
    return MultiServerFields<Option>() + Fields{Column("agentip", &Option::agentip),
                                                Column("agent_rm_port", &Option::agent_rm_port),
                                                Column("agent_server_port", &Option::agent_server_port)};
}

template <class Option>
void StoreOptions(const CStore& store, const Fields& fields, const Option& option) {
    Require(option.useridlen >= kMinUserIdLength && option.useridlen <= kMaxUserIdLength);
    store.UpdateExisting(HVGK_SYSTEM, store.Values(fields, option), {});
    store.ChangesAtCommit().useridlen = option.useridlen;
}

bool AllowsFileOptions(const Profile& profile) {
    return profile.kind != DatabaseKind::SqlServer || CEdition(profile.settings).KeepsFileOptionsUnderSqlServer();
}

template <Record Table>
ResultCode LoadTable(GKDB_HANDLE handle, std::string_view column, Table* table, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_SYSTEM, {{column, FieldType::Binary, 0, sizeof(Table)}}, {}, table);
    });
}

template <Record Table>
ResultCode StoreTable(GKDB_HANDLE handle, std::string_view column, const Table* table, GKDB_ERRORINFO* error,
                      std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.UpdateExisting(HVGK_SYSTEM, {{column, AsBytes(Required(table))}}, {});
    });
}

}  // namespace

ResultCode GKDB_GetServerOption(GKDB_HANDLE handle, GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error) {
    return Read(handle, error,
                [&](const CStore& store) { store.Load(HVGK_SYSTEM, ServerOptionFields(store), {}, option); });
}

ResultCode GKDB_UpdateServerOption(GKDB_HANDLE handle, const GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error,
                                   std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const bool usesFiles = Required(option).use_autobackup != 0 || option->use_autologtext != LogTextMode::None;
        Require(!usesFiles || AllowsFileOptions(store.Installation().GetProfile()));
        StoreOptions(store, ServerOptionFields(store), *option);
    });
}

ResultCode GKDB_GetServerOptionENT(GKDB_HANDLE handle, GKDB_SERVEROPTION* option, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_SYSTEM, MultiServerFields<GKDB_SERVEROPTION>(), {}, option);
    });
}

ResultCode GKDB_GetSystemOptionENT(GKDB_HANDLE handle, GKDB_SYSTEMOPTIONENT* option, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_SYSTEM, SystemOptionFields(), {}, option);
        // A length that is still pending on this handle waits for its commit.
        if (!store.ChangesAtCommit().useridlen) store.Installation().Apply({.useridlen = option->useridlen});
    });
}

ResultCode GKDB_UpdateServerOptionENT(GKDB_HANDLE handle, const GKDB_SYSTEMOPTIONENT* option, GKDB_ERRORINFO* error,
                                      std::int32_t commit) {
    return Write(handle, error, commit,
                 [&](const CStore& store) { StoreOptions(store, SystemOptionFields(), Required(option)); });
}

ResultCode GKDB_GetTimezone(GKDB_HANDLE handle, GKDB_TIMEZONE* table, GKDB_ERRORINFO* error) {
    return LoadTable(handle, "timezone", table, error);
}

ResultCode GKDB_SetTimezone(GKDB_HANDLE handle, const GKDB_TIMEZONE* table, GKDB_ERRORINFO* error,
                            std::int32_t commit) {
    return StoreTable(handle, "timezone", table, error, commit);
}

ResultCode GKDB_GetTimezone2(GKDB_HANDLE handle, GKDB_TIMEZONE2* table, GKDB_ERRORINFO* error) {
    return LoadTable(handle, "timezone2", table, error);
}

ResultCode GKDB_SetTimezone2(GKDB_HANDLE handle, const GKDB_TIMEZONE2* table, GKDB_ERRORINFO* error,
                             std::int32_t commit) {
    return StoreTable(handle, "timezone2", table, error, commit);
}

ResultCode GKDB_GetTZMinute(GKDB_HANDLE handle, GKDB_TZMINUTE* table, GKDB_ERRORINFO* error) {
    return LoadTable(handle, "tzMinute", table, error);
}

ResultCode GKDB_SetTZMinute(GKDB_HANDLE handle, const GKDB_TZMINUTE* table, GKDB_ERRORINFO* error,
                            std::int32_t commit) {
    return StoreTable(handle, "tzMinute", table, error, commit);
}

}  // namespace gk::db
