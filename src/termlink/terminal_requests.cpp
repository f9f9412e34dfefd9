#include "termlink/terminal_requests.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "msg/net_reader.h"
#include "protocol/template_packing.h"
#include "protocol/terminal_messages.h"
#include "termlink/pictures.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;
using msg::NetDataType;

/// One request on its way through the host.
struct Exchange {
    void* user;
    NodeId node;
    std::uint32_t tag;
    msg::CNetReader request;
    CNetMessage answer;

    template <class Slot, class... Arguments>
    ResultCode Call(Slot slot, Arguments... arguments) const {
        return slot(user, node, arguments...);
    }

    /// Begins the answer. Returns whether data are to follow.
    bool Conclude(ResultCode result) {
        answer.AddNumber(result);
        return result == kOk;
    }

    void RefuseMalformed() { Conclude(GKCOMSVR_ERR_INVALID_PARAM); }
};

using Events = GKCOMEventCallbacks;

std::optional<GKFingerprintImage> ReadImage(Exchange& exchange) {
    const auto raw = ReadRecord<GKRawFingerprintImage>(exchange.request.ReadBuffer());
    if (!raw) return std::nullopt;
    return ToFingerprintImage(*raw);
}

void ServeLog(Exchange& exchange, decltype(Events::OnTerminalLog) slot) {
    const auto event = exchange.request.ReadPadded<GKTerminalEvent>();
    if (exchange.Conclude(exchange.Call(slot, &event)))
        exchange.answer.AddNumber(static_cast<std::uint8_t>(event.type));
}

void ServeAuthentication(Exchange& exchange, decltype(Events::OnAuthenticateRequest) slot) {
    const auto header = exchange.request.ReadPadded<GKAuthRequest>();
    const auto first = GKTemplateSlot::From(exchange.request.ReadBuffer());
    const auto second = GKTemplateSlot::From(HasSecondFactor(header.kind) ? exchange.request.ReadBuffer() : ByteSpan());
    if (!first || !second) return exchange.RefuseMalformed();

    const GKAuthData factors{*first, *second};
    const ResultCode result = exchange.Call(slot, exchange.tag, &header, &factors);
    if (result != kOk) exchange.Conclude(result);
}

void ServeCancel(Exchange& exchange, decltype(Events::OnAuthenticateCancel) slot) {
    exchange.Conclude(exchange.Call(slot));
}

void ServeUserCheck(Exchange& exchange, UserCheckCallback slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    std::uint32_t answer = 0;
    if (exchange.Conclude(exchange.Call(slot, &userId, &answer))) exchange.answer.AddNumber(answer);
}

void ServeDirectedCheck(Exchange& exchange, decltype(Events::OnCheckApb2) slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    const std::uint32_t direction = exchange.request.ReadNumber();
    std::uint32_t answer = 0;
    if (exchange.Conclude(exchange.Call(slot, &userId, &answer, direction))) exchange.answer.AddNumber(answer);
}

void ServeUserInfo(Exchange& exchange, UserInfoCallback slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    GKUserProperty property;
    if (exchange.Conclude(exchange.Call(slot, &userId, &property))) exchange.answer.AddRecord(property);
}

void ServeUserValue(Exchange& exchange, decltype(Events::OnUserValueNotice) slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    exchange.Conclude(exchange.Call(slot, &userId, exchange.request.ReadNumber()));
}

template <TemplatePacking Packing>
void ServeEnrolment(Exchange& exchange, EnrolmentCallback slot) {
    const auto property = exchange.request.ReadPadded<GKUserProperty>();
    const auto templates = UnpackTemplates(exchange.request.ReadBuffer(), Packing);
    if (!templates) return exchange.RefuseMalformed();
    exchange.Conclude(exchange.Call(slot, &property, &*templates));
}

void ServeEnrolmentWithImage(Exchange& exchange, decltype(Events::OnUserEnrolledWithImage) slot) {
    const std::uint32_t status = exchange.request.ReadNumber();
    if (status != 0) {
        exchange.Conclude(exchange.Call(slot, nullptr, nullptr, nullptr, status));
        return;
    }
    const auto property = exchange.request.ReadPadded<GKUserProperty>();
    const auto templates = UnpackTemplates(exchange.request.ReadBuffer(), TemplatePacking::PerTemplate);
    const auto image = ReadImage(exchange);
    if (!templates || !image) return exchange.RefuseMalformed();
    exchange.Conclude(exchange.Call(slot, &property, &*templates, &*image, status));
}

void ServeMenuEnrolment(Exchange& exchange, decltype(GKCOMMenuCallbacks::OnTerminalMenuEnroll) slot) {
    const auto property = exchange.request.ReadPadded<GKUserProperty>();
    exchange.Conclude(exchange.Call(slot, &property));
}

void ServeImage(Exchange& exchange, decltype(Events::OnFingerprintImage) slot) {
    const auto image = ReadImage(exchange);
    if (!image) return exchange.RefuseMalformed();
    exchange.Conclude(exchange.Call(slot, &*image));
}

void ServeFingerprintNotice(Exchange& exchange, decltype(Events::OnFingerprintNotice) slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    const auto captured = exchange.request.ReadPadded<GKTemplateSlot::Data>();
    exchange.Call(slot, &userId, &captured);
}

void ServeImageDump(Exchange& exchange, decltype(GKCOMImageCallbacks::OnAuthImageDump) slot) {
    const auto dump = exchange.request.ReadPadded<GKAuthImageDump>();
    exchange.Call(slot, &dump);
}

void ServeCustomMessage(Exchange& exchange, decltype(Events::OnGetCustomMessage) slot) {
    const auto userId = exchange.request.ReadPadded<GKUserID>();
    GKCustomMessages lines{};
    std::uint32_t unused = 0;
    const ResultCode result = exchange.Call(slot, &userId, &lines, &unused);

    std::vector<GKCustomMessage> filled;
    for (std::uint32_t place = 0; place < lines.size(); ++place) {
        if (!lines[place].text.Empty()) filled.push_back({.number = place, .text = lines[place].text});
    }
    if (filled.empty()) {
        exchange.answer.Add(NetDataType::Flag, kNoCustomMessage);
    } else if (exchange.Conclude(result)) {
        exchange.answer.Add(NetDataType::Flag, static_cast<std::uint32_t>(filled.size())).AddRecords(filled);
    }
}

/// Joins a slot to the function that serves it. Returns false when the slot is empty.
template <auto Member, auto Serve>
bool Through(const CallbackSlots& slots, Exchange& exchange) {
    const auto slot = slots.*Member;
    if (slot) Serve(exchange, slot);
    return slot != nullptr;
}

struct RequestHandler {
    TerminalRequest id;
    bool isAnswered = true;
    bool needsElement = true;
    bool (*serve)(const CallbackSlots&, Exchange&);
};

constexpr auto kEnrolPerTemplate = ServeEnrolment<TemplatePacking::PerTemplate>;
constexpr auto kEnrolPerFinger = ServeEnrolment<TemplatePacking::PerFinger>;

using enum TerminalRequest;

constexpr RequestHandler kHandlers[] = {
    {.id = Log, .serve = Through<&CallbackSlots::OnTerminalLog, ServeLog>},
    {.id = Authenticate, .serve = Through<&CallbackSlots::OnAuthenticateRequest, ServeAuthentication>},
    {.id = CancelAuthentication, .serve = Through<&CallbackSlots::OnAuthenticateCancel, ServeCancel>},
    {.id = CheckUserExist, .serve = Through<&CallbackSlots::OnCheckUserExist, ServeUserCheck>},
    {.id = CheckApb, .serve = Through<&CallbackSlots::OnCheckApb, ServeUserCheck>},
    {.id = CheckApb2, .serve = Through<&CallbackSlots::OnCheckApb2, ServeDirectedCheck>},
    {.id = GetUserInfo, .serve = Through<&CallbackSlots::OnGetUserInfo, ServeUserInfo>},
    {.id = GetUserInfo2, .serve = Through<&CallbackSlots::OnGetUserInfo2, ServeUserInfo>},
    {.id = UserValueNotice, .serve = Through<&CallbackSlots::OnUserValueNotice, ServeUserValue>},
    {.id = GetCustomMessage, .serve = Through<&CallbackSlots::OnGetCustomMessage, ServeCustomMessage>},
    {.id = UserEnrolled, .serve = Through<&CallbackSlots::OnUserEnrolled, kEnrolPerTemplate>},
    {.id = UserEnrolled2, .serve = Through<&CallbackSlots::OnUserEnrolled2, kEnrolPerTemplate>},
    {.id = UserEnrolled3, .serve = Through<&CallbackSlots::OnUserEnrolled3, kEnrolPerFinger>},
    {.id = UserEnrolledWithImage, .serve = Through<&CallbackSlots::OnUserEnrolledWithImage, ServeEnrolmentWithImage>},
    {.id = MenuEnroll, .serve = Through<&CallbackSlots::OnTerminalMenuEnroll, ServeMenuEnrolment>},
    {.id = FingerprintImage, .serve = Through<&CallbackSlots::OnFingerprintImage, ServeImage>},
    {.id = FingerprintNotice,
     .isAnswered = false,
     .serve = Through<&CallbackSlots::OnFingerprintNotice, ServeFingerprintNotice>},
    {.id = AuthImageDump,
     .isAnswered = false,
     .needsElement = false,
     .serve = Through<&CallbackSlots::OnAuthImageDump, ServeImageDump>},
};

}  // namespace

std::optional<CNetMessage> ServeRequest(const CallbackSlots& slots, msg::ConnectionId sender,
                                        const CNetMessage& request) {
    const auto* handler = std::ranges::find(kHandlers, TerminalRequest{request.GetId()}, &RequestHandler::id);
    if (handler == std::end(kHandlers) || (handler->needsElement && request.Elements().empty())) return std::nullopt;

    Exchange exchange{.user = slots.user,
                      .node = static_cast<NodeId>(sender),
                      .tag = request.Tag(),
                      .request = msg::CNetReader(request),
                      .answer = CNetMessage(AnswerId(handler->id))};
    const bool served = IsValidNodeId(sender) && handler->serve(slots, exchange);
    if (!served && handler->isAnswered) exchange.Conclude(GKCOMSVR_ERR_CALLBACK_FAIL);

    if (exchange.answer.Elements().empty()) return std::nullopt;
    return std::move(exchange.answer.AddNumber(exchange.tag));
}

}  // namespace gk::termlink
