#include "setup/installer.h"

#include <functional>

#include <fcntl.h>

#include "db/storage/password_seal.h"
#include "db/storage/profile.h"
#include "protocol/setting_names.h"

namespace gk::setup {
namespace {

namespace fs = std::filesystem;

/// The file gets its name only when it is complete, so that an interrupted run leaves nothing that looks installed.
void CreateFileDatabase(const Path& path, const std::function<void(db::CConnection&)>& fill) {
    const std::string unfinished = path.string() + ".new";
    for (const char* journal : {"-wal", "-shm"}) {
        fs::remove(unfinished + journal);
        fs::remove(path.string() + journal);  // That of a deleted database would be replayed into this one.
    }
    OpenFile(unfinished, O_WRONLY | O_CREAT | O_TRUNC, kPrivateFile);
    {
        db::CConnection connection({.name = unfinished});
        fill(connection);
    }
    CommitFile(unfinished, path);
}

void CreateSettings(const CHome& home) {
    CSettings settings;
    for (const NumberSetting& setting : {GK_OEM_VALUE, GK_DB_CASE, GK_PORT_PV, GK_PORT_NODE}) {
        settings.Set(setting, setting.fallback);
    }
    for (const TextSetting& setting : {GK_DB_FILE, GK_DB_LOG_FILE})
        settings.Set(setting, setting.fallback);
    settings.MergeInto(home);
}

void CreateKey(const db::Profile& profile) {
    if (fs::exists(profile.file.name) && db::CPasswordSeal::FindSealed(db::CConnection(profile.file))) {
        throw std::runtime_error("The key file " + profile.keyFile.string() +
                                 " is missing, and the database holds passwords that only it opens. Restore it.");
    }
    db::CPasswordSeal::CreateKey(profile.keyFile);
}

}  // namespace

std::vector<Path> Install(const CHome& home) {
    std::vector<Path> created;
    const auto provide = [&](const Path& path, const std::function<void()>& create) {
        if (fs::exists(path)) return;
        create();
        created.push_back(path);
    };

    if (!fs::exists(home.Root())) created.push_back(home.Root());
    home.Create();  // Also refuses one that was there already and that others may change.
    provide(CSettings::File(home), [&] { CreateSettings(home); });
    const db::Profile profile(home);
    provide(profile.keyFile, [&] { CreateKey(profile); });
    provide(profile.file.name, [&] { InstallSchema(profile.file, {}); });
    provide(profile.log.name, [&] { CreateFileDatabase(profile.log.name, db::CreateLogSchema); });
    return created;
}

bool InstallSchema(const db::DataSource& source, const db::SchemaOptions& options) {
    if (source.IsFile() && !fs::exists(source.name)) {
        CreateFileDatabase(source.name, [&](db::CConnection& connection) { db::CreateSchema(connection, options); });
        return true;
    }
    db::CConnection connection(source);
    if (db::HasSchema(connection)) return false;
    db::CreateSchema(connection, options);
    return true;
}

}  // namespace gk::setup
