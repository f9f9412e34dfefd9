#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "sdk/events.h"
#include "sdk/host.h"

namespace gk::sdk {

struct PolledNode {
    std::int32_t server = 0;  ///< 0 where there is only one.
    NodeId node = 0;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t flags = 0;
};

/// The event that a server would push for the terminal's new state.
SystemEvent StatusChangeOf(const PolledNode& node, OleDate time);

/// Fetches the terminals' states at intervals and reports those that changed. A terminal that has not been seen yet
/// counts as having been in order.
class CNodeStatusPoll {
public:
    /// What a poll needs of its engine.
    class CSource {
    public:
        virtual ~CSource() = default;

        /// Whether a request is running, in which case the round is left out.
        virtual bool IsBusy() const = 0;
        virtual ResultCode FetchNodeStates(std::vector<PolledNode>& nodes) = 0;
        virtual void OnNodeChanged(const PolledNode& node) = 0;
    };

    CNodeStatusPoll(CHost& host, CSource& source) : m_host(host), m_source(source) {}

    /// Starts afresh, except after a round that failed: then it goes on from what it knew, so that no change is missed.
    void Start(Duration interval);
    void Stop();

private:
    void RunRound();

    /// Whether the state differs from the one that was known.
    bool Remember(const PolledNode& node);

    CHost& m_host;
    CSource& m_source;
    CSubscription m_timer;
    bool m_inRound = false;
    std::map<std::pair<std::int32_t, NodeId>, PolledNode> m_known;
};

}  // namespace gk::sdk
