#include "server/storage/database.h"

namespace gk::server {
namespace {

ResultCode Connect(CDatabase::Source source, db::GKDB_HANDLE& handle) {
    switch (source) {
        case CDatabase::Source::AccessLog: return db::GKDB_ConnectToLogDatabase(&handle);
        case CDatabase::Source::Attendance: return db::GKDB_ConnectToAttendanceDatabase(&handle);
        case CDatabase::Source::Main: break;
    }
    return db::GKDB_ConnectToODBC(&handle, nullptr, nullptr, nullptr);
}

}  // namespace

ResultCode CDatabase::Open(const CClock& clock, Source source) {
    Close();
    db::GKDB_HANDLE handle = nullptr;
    if (const ResultCode result = Connect(source, handle); result != kOk) return result;
    m_handle = handle;
    return db::GKDB_UseClock(m_handle, &clock);
}

void CDatabase::Close() {
    if (m_handle) db::GKDB_CloseODBC(m_handle);
    m_handle = nullptr;
}

CTransaction::~CTransaction() {
    if (!m_finished) db::GKDB_EndTransaction(m_database.Handle(), db::kRollBack);
}

ResultCode CTransaction::Finish(ResultCode work, Disk disk) {
    m_finished = true;
    const std::int32_t commit = disk == Disk::Await ? db::kCommit : db::kCommitBeforeDisk;
    const ResultCode ending = db::GKDB_EndTransaction(m_database.Handle(), work == kOk ? commit : db::kRollBack);
    return work != kOk ? work : ending;
}

}  // namespace gk::server
