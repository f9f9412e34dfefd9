#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/database.h"
#include "msg/net_reader.h"
#include "platform/mutex.h"
#include "server/console_port/console.h"
#include "server/console_port/firmware_staging.h"
#include "server/console_port/login_throttle.h"
#include "server/console_port/monitor_list.h"
#include "server/services.h"
#include "server/users/user_changes.h"

namespace gk::server::console_port {

/// The answer to a request that is incomplete where zeros would mean "all" or erase something, or that asks too much.
inline constexpr ResultCode kBadRequest = GKDBSVR_ERR_INVALID_PARAM;

/// One request while it is carried out: what it came with, what it may use, and what it will answer.
struct Request {
    const Services& services;
    CFirmwareStaging& firmware;
    CMonitorList& monitors;
    CLoginThrottle& logins;
    CConsole& console;
    const msg::CNetMessage& message;

    /// Held while a console that waits for the first administrator is served, so that only one registers him; a
    /// request that waits long lets go meanwhile.
    CUniqueLock* firstRunTurn = nullptr;

    /// The handler's own reader. It ends before the tag; a missing argument reads as zero or empty.
    msg::CNetReader arguments = Peek();

    /// Its elements go between the result and the tag.
    msg::CNetMessage payload;
    bool answered = true;

    /// What the console need not wait for. Runs after the reply and the log entry.
    std::function<void()> afterReply;

    /// The request's line in the system log, when a change of users writes it with itself. Null when the request has
    /// no line.
    ChangeLogLine* logLine = nullptr;

    /// The arguments from their beginning, whatever the handler has read.
    msg::CNetReader Peek() const { return msg::CNetReader::WithoutTag(message); }

    /// The first argument of most terminal requests.
    NodeId PeekNode() const { return Peek().ReadSigned(); }

    std::string ReadString() { return std::string(arguments.ReadText()); }
    bool ReadFlag() { return arguments.ReadNumber() != 0; }

    CDatabase& Database() const { return console.Database(); }
    db::GKDB_HANDLE Db() const { return console.Database().Handle(); }

    /// For the changes that reach terminals: keeps the console waiting during each command.
    ChangeContext Changes() const {
        return {.database = Database(),
                .beforeCommand = [this](NodeId node) { console.SendBusyNotice(node, Patience::Command); },
                .logLine = logLine};
    }

    /// Adds the counts of a change that succeeded, and returns its result.
    ResultCode Answer(const ChangeOutcome& outcome) {
        if (outcome.result == kOk) {
            payload.Add(msg::NetDataType::Int, outcome.terminals.handled);
            payload.Add(msg::NetDataType::Int, outcome.terminals.failed);
        }
        return outcome.result;
    }

    /// For a list type that the server does not serve.
    ResultCode LeaveUnanswered() {
        answered = false;
        return kBadRequest;
    }
};

}  // namespace gk::server::console_port
