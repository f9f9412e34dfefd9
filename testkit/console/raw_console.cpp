#include "testkit/console/raw_console.h"

#include <optional>

#include "protocol/console_records.h"

namespace gk::testkit {
namespace {

std::vector<std::uint32_t> NumbersOf(const msg::CNetMessage& message) {
    std::vector<std::uint32_t> numbers;
    for (const msg::CNetMessageData& element : message.Elements()) {
        if (element.IsNumber()) numbers.push_back(element.Value());
    }
    return numbers;
}

std::uint32_t ReplyIdOf(std::uint32_t id) {
    return FindConsoleRequest(static_cast<std::int32_t>(id))->ReplyId();
}

ConsoleReply Split(std::span<const msg::CNetMessageData> elements) {
    return {.result = elements.front().Value(), .payload = msg::CNetMessage(0, {elements.begin() + 1, elements.end()})};
}

}  // namespace

std::vector<std::uint32_t> ConsoleReply::Numbers() const {
    std::vector<std::uint32_t> numbers = NumbersOf(payload);
    numbers.insert(numbers.begin(), result);
    return numbers;
}

ConsoleReply CRawConsole::Ask(const msg::CNetMessage& request) {
    const std::optional<msg::CNetMessage> reply = Call(request, ReplyIdOf(request.GetId()));
    return reply ? Split(reply->Elements()) : ConsoleReply{.result = GKPVAPI_ERROR_TIMEOUT};
}

void CRawConsole::Begin(msg::CNetMessage request) {
    Send(request.AddNumber(0));
}

ConsoleReply CRawConsole::Await(ConsoleRequestId id, Duration patience) {
    const std::optional<msg::CNetMessage> reply = Receive(ReplyIdOf(id), patience);
    if (!reply) return {.result = GKPVAPI_ERROR_TIMEOUT};
    return Split(reply->Elements().first(reply->Elements().size() - 1));
}

bool CRawConsole::LogIn(std::string_view userId, std::string_view password) {
    return Ask(PVREQ_CHECK_ADMIN, userId, password, CredentialKind::Password).Numbers() ==
           std::vector<std::uint32_t>{kOk, 1};
}

std::vector<std::vector<std::uint32_t>> CRawConsole::TakePushes(ConsolePushId id) {
    std::vector<std::vector<std::uint32_t>> pushes;
    while (const std::optional<msg::CNetMessage> push = Receive(id, Duration::zero())) {
        pushes.push_back(NumbersOf(*push));
    }
    return pushes;
}

}  // namespace gk::testkit
