#pragma once

#include <string_view>

#include "platform/export.h"
#include "platform/file.h"

namespace gk::inline platform {

/// The private folder of one installation: its settings, key, databases, logs, locks and sockets.
class GK_EXPORT CHome {
public:
    explicit CHome(const Path& root);

    /// `$GK_HOME`, else "halvex" in the user's data folder.
    static CHome FromEnvironment();

    /// An absolute path. The folder need not exist yet.
    const Path& Root() const { return m_root; }

    /// A path inside the home; an absolute `name` stays as it is.
    Path File(const Path& name) const { return m_root / name; }

    /// False only when the system says that nothing is there. The server and its watchdog run only in a home that
    /// GKSetup made, so for them a missing one was never set up.
    bool Exists() const;

    /// Creates the home, for its owner alone, when it is missing. One that is there already must belong to the user,
    /// and nobody else may write to it. Throws `std::system_error`.
    void Create() const;

    /// A folder of the home, created and checked like the home itself.
    Path Folder(std::string_view name) const;

    /// The folder of the locks and sockets.
    static constexpr std::string_view kRuntimeFolder = "run";

    /// The folders into which consoles have the server write backups and text logs. `GK_OUTPUT_FOLDERS` adds others.
    static constexpr std::string_view kBackupFolder = "backups";
    static constexpr std::string_view kTextLogFolder = "textlogs";

private:
    Path m_root;
};

}  // namespace gk::inline platform
