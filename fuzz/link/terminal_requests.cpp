// Whatever a terminal sends, the host sees only sound records of logged-in terminals, and answers carry the tag.

#include "termlink/terminal_requests.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include <fuzzer/FuzzedDataProvider.h>

#include "termlink/terminal_login.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;

void Require(bool condition) {
    if (!condition) std::abort();
}

void Inspect(const GKTemplateSlot& slot) {
    Require(slot.length <= GKTemplateSlot::kCapacity);
}

/// Reads every byte of an input and fills an output, so that the sanitizer sees both.
template <class Argument>
void Touch(FuzzedDataProvider& input, Argument argument) {
    if constexpr (std::is_pointer_v<Argument>) {
        using Value = std::remove_pointer_t<Argument>;
        if (!argument) return;
        if constexpr (!std::is_const_v<Value>) {
            input.ConsumeData(argument, sizeof(Value));
        } else if constexpr (std::is_same_v<Value, const GKFingerprintBlock>) {
            std::ranges::for_each(argument->slot, Inspect);
        } else if constexpr (std::is_same_v<Value, const GKAuthData>) {
            Inspect(argument->first);
            Inspect(argument->second);
        } else {
            CNetMessage().AddRecord(*argument);
        }
    }
}

template <class First, class... Arguments>
ResultCode Callback(void* user, First first, Arguments... arguments) {
    auto& input = *static_cast<FuzzedDataProvider*>(user);
    if constexpr (std::is_same_v<First, NodeId>) Require(IsValidNodeId(first));
    Touch(input, first);
    (Touch(input, arguments), ...);
    return input.ConsumeBool() ? GKCOMSVR_ERR_CALLBACK_ERROR : kOk;
}

CallbackSlots MakeSlots(FuzzedDataProvider& input) {
    CallbackSlots slots;
    slots.user = &input;
    const auto fill = [](auto&... slot) { ((slot = Callback), ...); };
    if (!input.ConsumeBool()) {
        fill(slots.OnTerminalLoginCheck, slots.OnTerminalLogin, slots.OnTerminalLogin2, slots.OnTerminalLogin3,
             slots.OnTerminalStatus, slots.OnTerminalLog, slots.OnAuthenticateRequest, slots.OnAuthenticateCancel,
             slots.OnCheckUserExist, slots.OnUserEnrolled, slots.OnUserEnrolled2, slots.OnUserEnrolled3,
             slots.OnUserEnrolledWithImage, slots.OnTerminalMenuEnroll, slots.OnGetUserInfo, slots.OnGetUserInfo2,
             slots.OnCheckApb, slots.OnCheckApb2, slots.OnFingerprintNotice, slots.OnFingerprintImage,
             slots.OnUserValueNotice, slots.OnGetCustomMessage, slots.OnAuthImageDump);
    }
    return slots;
}

/// A buffer gets its length apart from its content, so that a short input can make a whole image.
CNetMessage MakeMessage(FuzzedDataProvider& input) {
    constexpr std::uint32_t kFirstRequest = 0x10010070;
    constexpr std::uint32_t kLastRequest = 0x10010301;
    CNetMessage message(input.ConsumeBool() ? static_cast<std::uint32_t>(TerminalRequest::Login3)
                                            : input.ConsumeIntegralInRange(kFirstRequest, kLastRequest));
    for (int count = input.ConsumeIntegralInRange(0, 6); count > 0; --count) {
        const msg::NetDataType type{input.ConsumeIntegralInRange<std::uint8_t>(0, 12)};
        if (type == msg::NetDataType::Text) {
            message.Add(input.ConsumeRandomLengthString());
        } else if (type == msg::NetDataType::Buffer) {
            Bytes bytes = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<std::uint8_t>());
            bytes.resize(bytes.size() + input.ConsumeIntegralInRange<std::size_t>(0, 2 * sizeof(GKAuthImageDump)));
            message.Add(bytes);
        } else {
            message.Add(type, input.ConsumeIntegral<std::uint32_t>());
        }
    }
    return message;
}

void Check(FuzzedDataProvider& input) {
    const CallbackSlots slots = MakeSlots(input);
    const auto sender = input.PickValueInArray<msg::ConnectionId>({1, 255, 0, 256, 1000, 0xFFFFFFFF});
    const CNetMessage request = MakeMessage(input);

    ReadStatusReport(request, input.ConsumeIntegral<std::uint16_t>());
    const std::optional<CNetMessage> answer =
        ReadLogin(request) ? AskHostAboutLogin(slots, request) : ServeRequest(slots, sender, request);
    if (answer) Require(answer->GetNbElements() >= 2 && answer->HasTag() && answer->Tag() == request.Tag());
}

}  // namespace
}  // namespace gk::termlink

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    gk::termlink::Check(input);
    return 0;
}
