#pragma once

#include <optional>
#include <set>
#include <vector>

#include "console/shell/context.h"
#include "protocol/node_lists.h"
#include "protocol/terminal_model.h"
#include "ui/client/node_status.h"
#include "ui/table_model.h"

namespace gk::console {

/// A terminal in a list, where its ID is an `int`. What the query's list type does not carry is zero or empty.
struct NodeRow {
    NodeId id = 0;
    QString name;
    ui::NodeState state;
    std::uint32_t hardwareId = 0;
    QString address;
    QString description;
    std::int32_t entryZone = 0;
    std::int32_t exitZone = 0;
    std::int32_t firmwareVersion = 0;
    std::int32_t firmwareMinorVersion = 0;

    // Of the link to a user.
    bool master = false;
    std::int32_t timezoneCode = 0;
    QString timezoneName;
};

/// What a list of terminals is for. That decides the query, the rows that are kept and the columns. The layouts marked
/// "scoped" show an operator other than the super manager only the terminals of his privilege.
enum class NodeLayout {
    Overview,      ///< All, with every column.
    Listed,        ///< All that the caller's query selects: ID, name, status.
    StoredLinks,   ///< Likewise: master box, name, status, ID.
    UserTimezone,  ///< Those of the caller's query whose status is normal: ID, name, status, the link's timezone.

    // Connected terminals, with ID, name and status
    Candidates,             ///< For a user; scoped.
    FingerprintCandidates,  ///< For a user who has only fingerprints, so no card terminals; scoped.
    ScopeCandidates,        ///< For a privilege.
    DoorControl,            ///< Scoped.

    // Connected terminals, with ID and name
    Operation,       ///< Scoped.
    SensorSettings,  ///< For the super manager without the card terminals; scoped.
    TimezoneUpdate,  ///< Those whose firmware has timezones; scoped.
    AttendanceMenu,  ///< The models that have one.
    FirmwareUpdate,  ///< Also those with the wrong firmware, and a column for its version; scoped.
};

struct NodeListQuery {
    std::optional<std::int32_t> privilege;  ///< Whose scope limits the list; the operator's own unless given.
    NodeListType listType = NodeListType::States;
    NodeSearch search = NodeSearch::Registered;
    QString keyword;
    NodeSortKey sortKey = NodeSortKey::ById;
    SortOrder sortOrder = SortOrder::Ascending;
};

/// The terminals that store a user, or those that ask the server about him.
struct UserLinks {
    QString userId;
    bool saved = false;
};

struct NodeListRequest {
    NodeListQuery query;  ///< Used where the layout has none of its own.
    std::set<NodeId> excluded;

    /// More terminals to leave out, which the server is asked for.
    std::optional<UserLinks> excludedLinks;
};

/// Whether it is on line and has the right firmware.
bool IsConnected(ui::NodeState state);

ui::TableLayout<NodeRow> NodeColumns(NodeLayout layout);

/// In the server's order. Nothing after a failure, which has been reported.
std::optional<std::vector<NodeRow>> LoadNodeList(const Context& context, NodeLayout layout,
                                                 const NodeListRequest& request = {});

/// The same into a list, which a failure leaves empty.
bool FillNodeList(const Context& context, ui::CTableModel<NodeRow>& list, NodeLayout layout,
                  const NodeListRequest& request = {});

}  // namespace gk::console
