#pragma once

#include <tuple>

#include "protocol/console_requests.h"
#include "protocol/result_codes.h"
#include "sdk/engine/wire.h"

namespace gk::sdk {

/// The answer to a request, or the reason why there is none.
class [[nodiscard]] CReply {
public:
    explicit CReply(ResultCode failure) : m_result(failure) {}
    explicit CReply(msg::CNetMessage message);

    /// Whether the peer answered at all, whatever it said.
    bool Arrived() const { return m_message.HasTag(); }

    ResultCode Result() const { return m_result; }

    /// The result; after a success `parse` reads the payload and says whether it was complete.
    template <class Parse>
    ResultCode ReadWith(Parse parse) const {
        if (m_result != kOk) return m_result;
        msg::CNetReader reader = msg::CNetReader::WithoutTag(m_message);
        reader.ReadNumber();
        return parse(reader) ? kOk : GKPVAPI_ERROR_INVALIDREPLY;
    }

    /// Reads the payload into all the outputs, or into none.
    template <class... Outputs>
    ResultCode Read(Outputs&... outputs) const {
        std::tuple<Outputs...> values;
        const ResultCode code = ReadWith([&](msg::CNetReader& reader) {
            return std::apply([&](Outputs&... value) { return (Take(reader, value) && ...); }, values);
        });
        if (code == kOk) std::tie(outputs...) = std::move(values);
        return code;
    }

private:
    ResultCode m_result = kOk;
    msg::CNetMessage m_message;
};

/// A server that takes console requests.
class CRequestTarget {
public:
    virtual ~CRequestTarget() = default;

    /// Sends a request of the catalogue with these arguments, and waits for its reply.
    template <class... Arguments>
    CReply Call(ConsoleRequestId id, const Arguments&... arguments) {
        return Call(*FindConsoleRequest(id), arguments...);
    }

    template <class... Arguments>
    CReply Call(const ConsoleRequest& request, const Arguments&... arguments) {
        msg::CNetMessage message(request.id);
        (Put(message, arguments), ...);
        return SendAndWait(request, std::move(message));
    }

    /// The message holds the arguments, and no tag yet.
    virtual CReply SendAndWait(const ConsoleRequest& request, msg::CNetMessage message) = 0;
};

}  // namespace gk::sdk
