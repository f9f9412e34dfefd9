#pragma once

#include "protocol/terminal_records.h"
#include "server/core/server_settings.h"
#include "server/logs/access_files.h"
#include "server/logs/access_log_writer.h"
#include "server/logs/echo.h"
#include "server/logs/processor_load.h"
#include "server/services.h"
#include "server/storage/database.h"

namespace gk::server {

struct Upload {
    NodeId node = 0;
    GKTerminalEvent event;
    OleDate time;
};

/// Takes in the events that terminals upload: accesses, doors and alarms.
///
/// `kOk` makes a terminal forget its event, so it is given only once the event is committed, and the first write that
/// fails is the answer. An access that is stored already counts as committed, and is neither pushed nor written again.
class CLogIntake {
public:
    CLogIntake(const Services& services, Databases& databases, const CProcessorLoad& load)
        : m_services(services),
          m_databases(databases),
          m_load(load),
          m_writer(databases.main),
          m_files(services.home, services.settings.edition),
          m_echo(services.home) {}

    ResultCode OnTerminalLog(NodeId node, const GKTerminalEvent& event);

private:
    ResultCode TakeAlarm(const Upload& upload);
    ResultCode TakeDoor(const Upload& upload);
    ResultCode TakeAccess(const Upload& upload);

    ResultCode Announce(const Upload& upload, bool inDatabase);
    ResultCode WriteCopies(const GKDB_LOGINLOGINFO& row);
    ResultCode WriteSystemRow(const GKDB_SYSLOGINFO& row);

    const Services& m_services;
    Databases& m_databases;
    const CProcessorLoad& m_load;
    CAccessLogWriter m_writer;
    CAccessFiles m_files;
    CEcho m_echo;
};

}  // namespace gk::server
