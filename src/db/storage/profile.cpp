#include "db/storage/profile.h"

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

DataSource Profile::Resolve(std::string_view name, std::string_view user, std::string_view password) const {
    DataSource source = main;
    if (name == kFileSourceName) name = file.name;
    if (name == kLogSourceName) name = log.name;
    if (!name.empty()) source.name = name;
    if (!user.empty()) source.user = user;
    if (!password.empty()) source.password = password;
    return source;
}

}  // namespace gk::db
