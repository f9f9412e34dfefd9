#include "db/storage/profile.h"

#include <string_view>

#include "protocol/setting_names.h"

namespace gk::db {
namespace {

// The names under which callers know the two file databases.
constexpr std::string_view kFileSourceName = "zozizevori";
constexpr std::string_view kLogSourceName = "raduzuvevorud";

}  // namespace

Profile::Profile(const CHome& home)
    : settings(CSettings::Load(home)),
      kind(DatabaseKindOf(settings)),
      file{home.File(settings.Get(GK_DB_FILE)), settings.Get(GK_DB_FILE_USER), settings.Get(GK_DB_FILE_PASSWORD)},
      log{home.File(settings.Get(GK_DB_LOG_FILE)), settings.Get(GK_DB_FILE_USER), settings.Get(GK_DB_LOG_PASSWORD)},
      attendance{settings.Get(GK_DB_ATTENDANCE_SOURCE), settings.Get(GK_DB_ATTENDANCE_USER),
                 settings.Get(GK_DB_ATTENDANCE_PASSWORD)},
      main(SourceOf(kind)),
      keyFile(home.File(settings.Get(GK_DB_KEY_FILE))) {}

DataSource Profile::SourceOf(DatabaseKind wanted) const {
    if (wanted == DatabaseKind::File) return file;
    if (wanted == DatabaseKind::SqlServer) {
        return {settings.Get(GK_DB_SQL_SOURCE), settings.Get(GK_DB_SQL_USER), settings.Get(GK_DB_SQL_PASSWORD)};
    }
    return {settings.Get(GK_DB_ENT_SOURCE), settings.Get(GK_DB_ENT_USER), settings.Get(GK_DB_ENT_PASSWORD)};
}

DataSource Profile::Resolve(const char* name, const char* user, const char* password) const {
    DataSource source = main;
    if (name) source.name = name == kFileSourceName ? file.name : name == kLogSourceName ? log.name : name;
    if (user) source.user = user;
    if (password) source.password = password;
    return source;
}

}  // namespace gk::db
