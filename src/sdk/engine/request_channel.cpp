#include "sdk/engine/request_channel.h"

#include <algorithm>

#include "platform/descriptor.h"
#include "sdk/subscription.h"

namespace gk::sdk {

CReply CRequestChannel::SendAndWait(const ConsoleRequest& request, msg::CNetMessage message) {
    if (IsWaiting()) return CReply(GKPVAPI_ERROR_SENDMSGFAIL);
    m_wait = Wait{.replyId = static_cast<std::uint32_t>(request.ReplyId()), .tag = NextTag()};
    const CSubscription endWait([this] { m_wait.reset(); });  // Also when an event sink throws.
    message.AddNumber(m_wait->tag);

    const Duration limit = request.resend ? ReplyTimeout() / 2 : ReplyTimeout();
    ResultCode code = Attempt(message, limit);
    if (code == GKPVAPI_ERROR_TIMEOUT && request.resend) code = Attempt(message, limit);
    return code == kOk ? CReply(std::move(*m_wait->reply)) : CReply(code);
}

ResultCode CRequestChannel::Attempt(const msg::CNetMessage& message, Duration limit) {
    ExtendWait(limit);
    if (!SendMessage(message)) return GKPVAPI_ERROR_SENDMSGFAIL;

    // A message can move the deadline.
    const auto deadline = [this] { return m_wait->start + m_wait->limit; };
    do {
        const bool connected = ReceiveMessage(m_clock.BlockingTime(deadline()));
        if (m_wait->reply) return kOk;
        if (!connected) return GKPVAPI_ERROR_SENDMSGFAIL;
    } while (m_clock.Now() < deadline());
    // An event sink can hold the loop past the deadline while the reply is already waiting in the socket: it came
    // in time, so it is taken.
    ReceiveMessage(Duration::zero());
    return m_wait->reply ? kOk : GKPVAPI_ERROR_TIMEOUT;
}

std::uint32_t CRequestChannel::NextTag() {
    std::uint32_t tag = m_clock.TickCount();
    if (m_lastTag && static_cast<std::int32_t>(tag - *m_lastTag) <= 0) tag = *m_lastTag + 1;
    m_lastTag = tag;
    return tag;
}

void CRequestChannel::OfferReply(msg::CNetMessage message) {
    if (!m_wait || m_wait->reply) return;
    if (message.GetId() == m_wait->replyId && message.HasTag() && message.Tag() == m_wait->tag) {
        m_wait->reply = std::move(message);
    }
}

void CRequestChannel::ExtendWait(std::optional<Duration> limit) {
    if (!m_wait) return;
    m_wait->start = m_clock.Now();
    m_wait->limit = std::clamp(limit.value_or(m_wait->limit), Duration::zero(), kForever);
}

}  // namespace gk::sdk
