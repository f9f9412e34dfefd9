#include "termlink/terminal_login.h"

#include <chrono>

#include "msg/net_reader.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;
using msg::CNetReader;

struct Verdict {
    ResultCode result = kOk;
    NodeStatus status = NodeStatus::Undecided;
    GKTerminalTime time;
};

template <class Login>
Login RecordOf(const CNetMessage& message) {
    return CNetReader(message).ReadPadded<Login>();
}

template <class Login>
LoginRequest ReadLoginAs(const CNetMessage& message) {
    const auto login = RecordOf<Login>(message);
    return {.form = TerminalRequest{message.GetId()},
            .number = login.nodeId,
            .profile = {.networkTimeout = std::chrono::seconds(login.networkTimeout),
                        .firmwareVersion = login.firmwareVersion,
                        .hardwareAddress = login.hardwareAddress}};
}

template <class Login>
void Ask(LoginCallback<Login> slot, void* user, const CNetMessage& message, Verdict& verdict) {
    const auto login = RecordOf<Login>(message);
    if (slot) verdict.result = slot(user, &login, &verdict.status, &verdict.time);
}

// Nothing when the host has registered none of the callbacks that would make it a host for this form.
std::optional<Verdict> AskHost(const CallbackSlots& slots, const CNetMessage& message) {
    const TerminalRequest form{message.GetId()};
    Verdict verdict;
    if (form == TerminalRequest::Login) {
        if (!slots.OnTerminalLoginCheck && !slots.OnTerminalLogin) return std::nullopt;
        const auto login = RecordOf<GKTerminalLogin>(message);
        if (slots.OnTerminalLoginCheck)
            verdict.result = slots.OnTerminalLoginCheck(slots.user, &login, &verdict.status);
        Ask(slots.OnTerminalLogin, slots.user, message, verdict);
    } else if (!slots.OnTerminalLogin2 && !slots.OnTerminalStatus) {
        return std::nullopt;
    } else if (form == TerminalRequest::Login2) {
        Ask(slots.OnTerminalLogin2, slots.user, message, verdict);
    } else {
        Ask(slots.OnTerminalLogin3, slots.user, message, verdict);
    }
    return verdict;
}

}  // namespace

std::optional<LoginRequest> ReadLogin(const CNetMessage& message) {
    if (message.Elements().empty()) return std::nullopt;
    switch (TerminalRequest{message.GetId()}) {
        case TerminalRequest::Login:
        case TerminalRequest::Login2: return ReadLoginAs<GKTerminalLogin>(message);  // The second extends the first.
        case TerminalRequest::Login3: return ReadLoginAs<GKTerminalLogin3>(message);
        default: return std::nullopt;
    }
}

std::optional<CNetMessage> AskHostAboutLogin(const CallbackSlots& slots, const CNetMessage& message) {
    const std::optional<Verdict> verdict = AskHost(slots, message);
    if (!verdict || verdict->result != kOk) return std::nullopt;

    const NodeStatus told = verdict->status == NodeStatus::FirmwareDiffers ? NodeStatus::Normal : verdict->status;
    CNetMessage answer(AnswerId(TerminalRequest{message.GetId()}));
    answer.AddNumber(static_cast<std::uint32_t>(told)).AddRecord(verdict->time).AddNumber(message.Tag());
    return answer;
}

std::optional<StatusReport> ReadStatusReport(const CNetMessage& message, std::uint16_t firmwareVersion) {
    if (TerminalRequest{message.GetId()} != TerminalRequest::Status || message.Elements().empty()) return std::nullopt;

    CNetReader reader(message);
    StatusReport report;
    if (firmwareVersion >= GKTerminalStatus::kFirstFirmware) {
        report.status = reader.ReadPadded<GKTerminalStatus>();
    } else {
        report.status.userCount = static_cast<std::uint16_t>(reader.ReadNumber());
        report.status.networkTimeout = static_cast<std::uint8_t>(reader.ReadNumber());
    }
    report.extendsWait = reader.Remaining() > 0;
    return report;
}

}  // namespace gk::termlink
