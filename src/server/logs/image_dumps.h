#pragma once

#include "platform/mutex.h"
#include "protocol/terminal_records.h"
#include "server/core/log_pace.h"
#include "server/services.h"

namespace gk::server {

/// Keeps what a terminal in diagnosis mode saw at an authentication, in the home's folder "actest/isp_debug".
///
/// "Auth_<id>.raw" and "Auth_<id>.min" hold the latest image and template. "<id>.000" and on hold each whole record,
/// followed by the user's own templates. An id that is not made of letters and digits counts as none.
///
/// The folder holds at most a thousand files. A dump that does not fit is not kept, and its answer is
/// `kFileUnwritable`, as is that of one that cannot be written.
class CImageDumps {
public:
    CImageDumps(const Services& services, CDatabase& database) : m_services(services), m_database(database) {}

    ResultCode OnAuthImageDump(NodeId node, const GKAuthImageDump& dump) GK_EXCLUDES(m_folderMutex);

private:
    /// The folder stays full until somebody empties it, so the system log says so once an hour meanwhile.
    static constexpr Duration kFullFolderNotePeriod = std::chrono::hours(1);

    void NoteFullFolder(NodeId node);

    const Services& m_services;
    CDatabase& m_database;
    CMutex m_folderMutex;  // Terminals dump at the same time, and the count holds only if they take turns.
    CLogPace<bool> m_fullFolderPace{kFullFolderNotePeriod};
};

}  // namespace gk::server
