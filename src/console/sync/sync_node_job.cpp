#include "console/sync/sync_node_job.h"

#include <algorithm>

#include <QObject>

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

/// The bar runs up to this many steps, one a time-out apart, while the terminal empties its memory.
constexpr int kErasingSeconds = 80;
/// A terminal that waits no time at all before giving up is paced as the quickest that waits.
constexpr int kShortestTimeout = 1;

/// The stored users that the synchronisation writes again, and the terminal's time-out, which sets the pace of the
/// server's notices. Nothing after a failure, which has been reported.
std::optional<FollowedRequest> Prepare(const Context& context, NodeId node) {
    const auto users = context.session.Portiva().get_UserInfo();
    users->put_ListType(UserListType::Links);
    users->put_SearchType(UserSearch::NodeSaved);
    users->put_SearchKeyword(std::to_string(node));
    users->put_SortKey(UserSortKey::UserId);
    users->put_SortType(SortOrder::Ascending);
    const int count = users->get_UserCount();
    if (const ResultCode code = users->get_ErrorCode(); code != kOk) {
        context.errors.ShowListError(code);
        return std::nullopt;
    }

    const auto nodes = context.session.Portiva().get_NodeInfo();
    if (const ResultCode code = nodes->GetNodeInfo(node, sdk::NodeInfoType::Options); code != kOk) {
        context.errors.ShowNodeError(QObject::tr("Failed to synchronize all users. (Terminal ID: %1)").arg(node), node,
                                     code);
        return std::nullopt;
    }
    const int timeout = std::max(nodes->get_NetworkTimeout(), kShortestTimeout);
    const QString adding = QObject::tr("Updating user information in the terminal. Please wait...");
    return FollowedRequest{.status = adding,
                           .progress = {.job = ServerProgress::Job::SynchronizeTerminal,
                                        .stepLimit = timeout,
                                        .range = kErasingSeconds / timeout,
                                        .total = count,
                                        .statusText = adding}};
}

bool ExplainFirmware(const Context& context, ResultCode code) {
    if (code == GKSERVER_ERROR_FIRMWAREFINGERCNT) {
        context.messages.Warn(QObject::tr("If you want to enroll over 3 fingerprints, you must update the firmware."));
        return true;
    }
    if (code == GKSERVER_ERROR_FIRMWARENOTSUPPORTED) {
        context.messages.Warn(
            QObject::tr("The terminal does not support this timezone format.\n\n"
                        "Please update its firmware to use the new timezones."));
        return true;
    }
    return false;
}

}  // namespace

BatchJob SynchronizeNodeJob(const Context& context, NodeId node) {
    BatchPhase phase{
        .items = {{.node = node}},
        .call =
            [&context](const BatchItem& item, bool) {
                const auto nodes = context.session.Portiva().get_NodeInfo();
                const ResultCode code = nodes->SynchronizeDatabase(item.node);
                return BatchReply{.code = code,
                                  .queued = code == kOk ? nodes->get_ResultFailCount() : 0,
                                  .covered = code == kOk ? nodes->get_ResultTotalCount() : 0};
            },
        .failure = QObject::tr("Failed to synchronize all users. (Terminal ID: %d)"),
        .policy = {.explain = [&context](const BatchItem&, ResultCode code) { return ExplainFirmware(context, code); }},
        .follows = [&context](const BatchItem& item) { return Prepare(context, item.node); },
    };
    return {.phases = {std::move(phase)}, .result = QObject::tr("Terminal synchronization completed.")};
}

}  // namespace gk::console
