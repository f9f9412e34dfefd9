#pragma once

#include <optional>

#include "platform/clock.h"
#include "sdk/engine/request_target.h"

namespace gk::sdk {

/// Pairs requests with their replies on one connection, whatever carries the messages: the tag, the wait, the resend.
///
/// One request runs at a time. No two requests have the same tag, so a late reply is never taken for a later request's,
/// and of two replies to a request that was sent twice the first one counts.
class CRequestChannel : public CRequestTarget {
public:
    CReply SendAndWait(const ConsoleRequest& request, msg::CNetMessage message) final;

    bool IsWaiting() const { return m_wait.has_value(); }

protected:
    explicit CRequestChannel(const CClock& clock) : m_clock(clock) {}

    /// Takes the message if it is the reply that is awaited.
    void OfferReply(msg::CNetMessage message);

    bool HasReply() const { return m_wait && m_wait->reply; }

    /// Starts the running wait again, with a new limit or with the one it had.
    void ExtendWait(std::optional<Duration> limit);

    virtual Duration ReplyTimeout() const = 0;

    /// False when the connection is down.
    virtual bool SendMessage(const msg::CNetMessage& message) = 0;

    /// Handles what comes next, if it does within `patience` of real time. False when the connection is down.
    virtual bool ReceiveMessage(Duration patience) = 0;

private:
    struct Wait {
        std::uint32_t replyId = 0;
        std::uint32_t tag = 0;
        TimePoint start;
        Duration limit{};
        std::optional<msg::CNetMessage> reply;
    };

    std::uint32_t NextTag();
    ResultCode Attempt(const msg::CNetMessage& message, Duration limit);

    const CClock& m_clock;
    std::optional<std::uint32_t> m_lastTag;
    std::optional<Wait> m_wait;
};

}  // namespace gk::sdk
