#pragma once

#include <string_view>
#include <vector>

#include "platform/file.h"
#include "platform/home.h"

namespace gk::server {

/// Decides which files a console may have the server write: backups, exports and text logs.
class COutputFiles {
public:
    /// Looks up where the installation's own files are, and creates its two output folders. Allows nothing when the
    /// settings cannot be read.
    explicit COutputFiles(const CHome& home);

    /// Whether the path is absolute, lies in a folder that exists, and names a regular file or none yet. Under no name
    /// may it be one of the server's databases, its key, its settings or a program.
    bool Allows(const Path& path) const;

    /// The same, and the file lies in one of the output folders, once links and dots have been followed: whatever a
    /// console names, the options' backup and text log too.
    bool AllowsOutput(const Path& path) const;

    /// The same, and the file is no copy of a database: an export may replace an export, but a backup that it
    /// replaced would be missed only when it is needed.
    bool AllowsExport(const Path& path) const;

private:
    bool IsOwn(const Path& target) const;

    std::vector<Path> m_ownFiles;
    std::vector<Path> m_ownFolders;
    std::vector<Path> m_outputFolders;
};

}  // namespace gk::server
