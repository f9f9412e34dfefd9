#include "testkit/database/installed_home.h"

#include "db/storage/profile.h"
#include "protocol/setting_names.h"
#include "setup/installer.h"

namespace gk::testkit {

CInstalledHome::CInstalledHome(const CSettings& settings) {
    CSettings()
        .Set(GK_DB_SQL_SOURCE, File("server.db").string())
        .Set(GK_DB_ENT_SOURCE, File("multi-server.db").string())
        .MergeInto(*this);
    settings.MergeInto(*this);
    setup::Install(*this);

    const db::Profile profile(*this);
    if (profile.kind != DatabaseKind::File) setup::InstallSchema(profile.main, {.kind = profile.kind, .servers = 2});
    MakeCurrent();
}

}  // namespace gk::testkit
