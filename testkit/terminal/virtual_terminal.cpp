#include "testkit/terminal/virtual_terminal.h"

#include <utility>

namespace gk::testkit {
namespace {

using msg::CNetMessage;
using msg::CNetReader;

CNetMessage AboutUser(TerminalRequest request, std::string_view userId) {
    return CNetMessage(request).AddRecord(GKUserID(userId));
}

void Follow(TerminalState& state, const GKTerminalEvent& event) {
    if (event.type == TerminalEventType::Door) {
        if (event.code == GKTerminalEvent::kDoorOpened) state.doorOpen = true;
        if (event.code == GKTerminalEvent::kDoorClosed) state.doorOpen = false;
    } else if (event.type == TerminalEventType::Alarm) {
        if (event.code == GKTerminalEvent::kAlarmRaised) state.alarmRaised = true;
        if (event.code == GKTerminalEvent::kAlarmCleared) state.alarmRaised = false;
    }
}

TerminalRequest RequestFor(Enrolment kind) {
    switch (kind) {
        case Enrolment::NewPerFinger: return TerminalRequest::UserEnrolled3;
        case Enrolment::Replace: return TerminalRequest::UserEnrolled2;
        case Enrolment::FromMenu: return TerminalRequest::MenuEnroll;
        default: return TerminalRequest::UserEnrolled;
    }
}

}  // namespace

GKFingerprintBlock MakeTemplates(std::initializer_list<ByteSpan> samples) {
    GKFingerprintBlock templates;
    std::size_t place = 0;
    for (const ByteSpan sample : samples) {
        templates.slot.at(place++) = GKTemplateSlot::From(sample).value();
    }
    return templates;
}

template <class T, class Read>
ServerAnswer<T> CVirtualTerminal::Conclude(const PendingRequest& request, Read read) {
    const std::optional<CNetMessage> answer = Await(request);
    if (!answer) return {IsConnected() ? GKCOMSVR_ERR_TIMEOUT : GKCOMSVR_ERR_CONNECTION_FAIL};
    auto reader = CNetReader::WithoutTag(*answer);
    if (const ResultCode result = reader.ReadNumber(); result != kOk) return {result};
    return {kOk, read(reader)};
}

AuthAnswer CVirtualTerminal::PresentFinger(ByteSpan captured) {
    return Authenticate(AuthRequestKind::Identify, "", captured);
}

AuthAnswer CVirtualTerminal::PresentFinger(std::string_view userId, ByteSpan captured) {
    return Authenticate(AuthRequestKind::Fingerprint, userId, captured);
}

AuthAnswer CVirtualTerminal::PresentPassword(std::string_view userId, std::string_view password) {
    return Authenticate(AuthRequestKind::Password, userId, TextAsBytes(password));
}

AuthAnswer CVirtualTerminal::PresentCard(std::uint32_t cardNumber) {
    return Authenticate(AuthRequestKind::Card, "", AsBytes(cardNumber));
}

AuthAnswer CVirtualTerminal::Authenticate(AuthRequestKind kind, std::string_view subject, ByteSpan factor) {
    return AwaitAuthentication(BeginAuthentication(kind, subject, factor));
}

PendingRequest CVirtualTerminal::BeginAuthentication(AuthRequestKind kind, std::string_view subject, ByteSpan factor) {
    const GKAuthRequest header{kind, GKUserID(subject)};
    return Begin(CNetMessage(TerminalRequest::Authenticate).AddRecord(header).Add(factor));
}

AuthAnswer CVirtualTerminal::AwaitAuthentication(const PendingRequest& request) {
    const std::optional<CNetMessage> answer = Await(request);
    if (!answer) return {IsConnected() ? GKCOMSVR_ERR_TIMEOUT : GKCOMSVR_ERR_CONNECTION_FAIL};
    // A refusal may name the user, as one refused for the hour.
    auto reader = CNetReader::WithoutTag(*answer);
    const ResultCode result = reader.ReadNumber();
    return {result, reader.Remaining() > 0 ? reader.ReadPadded<GKUserID>().String() : ""};
}

ResultCode CVirtualTerminal::CancelAuthentication() {
    return AskForResult(CNetMessage(TerminalRequest::CancelAuthentication));
}

GKTerminalEvent CVirtualTerminal::RecordEvent(GKTerminalEvent event) {
    if (event.index == 0) event.index = ++m_lastEventIndex;
    if (event.time.year == 0) event.time = Now();
    Edit([&](TerminalState& state) {
        state.events.push_back(event);
        Follow(state, event);
    });
    return event;
}

ResultCode CVirtualTerminal::SendEvent(const GKTerminalEvent& event) {
    return AskForResult(CNetMessage(TerminalRequest::Log).AddRecord(event));
}

ResultCode CVirtualTerminal::UploadAccess(std::string_view userId, AuthRequestKind check, std::uint8_t result) {
    return UploadEvent({.type = TerminalEventType::Access,
                        .code = static_cast<std::uint8_t>(check),
                        .result = result,
                        .userId = GKUserID(userId)});
}

ResultCode CVirtualTerminal::UploadDoor(std::uint8_t code) {
    return UploadEvent({.type = TerminalEventType::Door, .code = code});
}

ResultCode CVirtualTerminal::UploadAlarm(std::uint8_t code) {
    return UploadEvent({.type = TerminalEventType::Alarm, .code = code});
}

ResultCode CVirtualTerminal::Enrol(const GKUserProperty& user, const GKFingerprintBlock& templates, Enrolment kind) {
    CNetMessage request(RequestFor(kind));
    request.AddRecord(user);
    if (kind != Enrolment::FromMenu) {
        const auto packing =
            kind == Enrolment::NewPerFinger ? TemplatePacking::PerFinger : TemplatePacking::PerTemplate;
        request.Add(PackTemplates(templates, packing).value());
    }
    return AskForResult(std::move(request));
}

ServerAnswer<std::uint32_t> CVirtualTerminal::CheckUserExist(std::string_view userId) {
    return AskForNumber(AboutUser(TerminalRequest::CheckUserExist, userId));
}

ServerAnswer<GKUserProperty> CVirtualTerminal::GetUserInfo(std::string_view userId) {
    return AskForProperty(AboutUser(TerminalRequest::GetUserInfo, userId));
}

ServerAnswer<GKUserProperty> CVirtualTerminal::GetUserInfo2(std::string_view userId) {
    return AskForProperty(AboutUser(TerminalRequest::GetUserInfo2, userId));
}

ServerAnswer<std::uint32_t> CVirtualTerminal::CheckApb(std::string_view userId) {
    return AskForNumber(AboutUser(TerminalRequest::CheckApb, userId));
}

ServerAnswer<std::uint32_t> CVirtualTerminal::CheckApb(std::string_view userId, std::uint32_t direction) {
    return AskForNumber(AboutUser(TerminalRequest::CheckApb2, userId).AddNumber(direction));
}

ServerAnswer<std::vector<GKCustomMessage>> CVirtualTerminal::GetCustomMessage(std::string_view userId) {
    auto answer = Conclude<std::vector<GKCustomMessage>>(Begin(AboutUser(TerminalRequest::GetCustomMessage, userId)),
                                                         [](CNetReader& reader) {
                                                             reader.ReadNumber();
                                                             return reader.ReadAll<GKCustomMessage>();
                                                         });
    if (answer.result == kNoCustomMessage) answer.result = kOk;
    return answer;
}

ResultCode CVirtualTerminal::AskForResult(CNetMessage request) {
    return AskForNumber(std::move(request)).result;
}

ServerAnswer<std::uint32_t> CVirtualTerminal::AskForNumber(CNetMessage request) {
    return Conclude<std::uint32_t>(Begin(std::move(request)), [](CNetReader& reader) { return reader.ReadNumber(); });
}

ServerAnswer<GKUserProperty> CVirtualTerminal::AskForProperty(CNetMessage request) {
    return Conclude<GKUserProperty>(Begin(std::move(request)),
                                    [](CNetReader& reader) { return reader.ReadPadded<GKUserProperty>(); });
}

}  // namespace gk::testkit
