// Feeds a running server the requests of its registered door: each record filled with what the input says, the
// templates now real and now not, so that the server's own handling of what a door sends is searched, not only the
// link's parsing of it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "protocol/template_packing.h"
#include "protocol/terminal_images.h"
#include "protocol/terminal_messages.h"
#include "testkit/fingers/fingers.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using msg::CNetMessage;
using enum TerminalRequest;

/// What one element of a request holds.
enum class Part {
    Number,
    UserId,
    Property,
    Event,
    AuthHeader,
    Status,
    Templates,  ///< A template set, packed per template.
    FingerSet,  ///< The same, packed per finger.
    Captured,   ///< One template, as a terminal captures it.
    RawImage,
    ImageDump,
};

struct Shape {
    TerminalRequest id;
    std::vector<Part> parts;
};

const Shape kShapes[] = {
    {Log, {Part::Event}},
    {Status, {Part::Status, Part::Number}},
    {Authenticate, {Part::AuthHeader, Part::Captured, Part::Captured}},
    {CancelAuthentication, {}},
    {CheckUserExist, {Part::UserId}},
    {CheckApb, {Part::UserId}},
    {CheckApb2, {Part::UserId, Part::Number}},
    {GetUserInfo, {Part::UserId}},
    {GetUserInfo2, {Part::UserId}},
    {GetCustomMessage, {Part::UserId}},
    {UserValueNotice, {Part::UserId, Part::Number}},
    {UserEnrolled, {Part::Property, Part::Templates}},
    {UserEnrolled2, {Part::Property, Part::Templates}},
    {UserEnrolled3, {Part::Property, Part::FingerSet}},
    {UserEnrolledWithImage, {Part::Number, Part::Property, Part::Templates, Part::RawImage}},
    {MenuEnroll, {Part::Property}},
    {FingerprintImage, {Part::RawImage}},
    {FingerprintNotice, {Part::UserId, Part::Captured}},
    {AuthImageDump, {Part::ImageDump}},
};

/// A record whose every field says what the input says, and whose user ID is often one that the site knows.
template <Record T>
T Filled(FuzzedDataProvider& input) {
    T record{};
    input.ConsumeData(&record, sizeof record);
    if constexpr (requires { record.userId; }) {
        if (input.ConsumeBool()) record.userId = GKUserID(input.ConsumeBool() ? "0003" : "0001");
    }
    return record;
}

Bytes Templates(FuzzedDataProvider& input, TemplatePacking packing) {
    if (input.ConsumeBool()) return input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<std::uint16_t>());
    GKFingerprintBlock block;
    const FingerNumber finger = input.ConsumeIntegralInRange<FingerNumber>(3, 5);
    for (int sample = 0; sample < 2; ++sample) {
        block.slot[sample] = GKTemplateSlot::From(FingerTemplate(finger, sample)).value_or(GKTemplateSlot());
    }
    return PackTemplates(block, packing).value_or(Bytes());
}

Bytes Captured(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegral<std::uint16_t>());
    Bytes captured = FingerTemplate(input.ConsumeIntegralInRange<FingerNumber>(3, 5));
    if (input.ConsumeBool() && !captured.empty()) {
        captured[input.ConsumeIntegralInRange<std::size_t>(0, captured.size() - 1)] =
            input.ConsumeIntegral<std::uint8_t>();
    }
    return captured;
}

void AddPart(FuzzedDataProvider& input, Part part, CNetMessage& message) {
    switch (part) {
        case Part::Number: message.AddNumber(input.ConsumeIntegral<std::uint32_t>()); break;
        case Part::UserId: message.AddRecord(Filled<GKTerminalEvent>(input).userId); break;
        case Part::Property: message.AddRecord(Filled<GKUserProperty>(input)); break;
        case Part::Event: message.AddRecord(Filled<GKTerminalEvent>(input)); break;
        case Part::AuthHeader: message.AddRecord(Filled<GKAuthRequest>(input)); break;
        case Part::Status: message.AddRecord(Filled<GKTerminalStatus>(input)); break;
        case Part::Templates: message.Add(Templates(input, TemplatePacking::PerTemplate)); break;
        case Part::FingerSet: message.Add(Templates(input, TemplatePacking::PerFinger)); break;
        case Part::Captured: message.Add(Captured(input)); break;
        case Part::RawImage: message.AddRecord(Filled<GKRawFingerprintImage>(input)); break;
        case Part::ImageDump: message.AddRecord(Filled<GKAuthImageDump>(input)); break;
    }
}

/// The site has the manager and a user of password, card and finger 3 stored on the registered door 1. The door's
/// network time-out is short, so that a command that it leaves unanswered holds an input up for a second or two.
class CDoorBench {
public:
    CDoorBench() {
        m_site.AddManager();
        m_site.AddUser({.id = "0003", .password = "3333", .card = 33, .fingers = {3}, .links = {{1, kSaved}}});
        m_site.Start();
        m_door = &m_site.AddTerminal({.node = 1, .networkTimeout = 1});
    }

    /// Up to eight requests, each with a tag; then waits until the server has handled them.
    void Run(FuzzedDataProvider& input) {
        if (!m_door->IsConnected()) m_door->LogIn(m_site.TerminalPort());
        for (int requests = 0; requests < 8 && input.remaining_bytes() > 0; ++requests) {
            const Shape& shape = kShapes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kShapes) - 1)];
            CNetMessage message(static_cast<std::uint32_t>(shape.id));
            for (const Part part : shape.parts) {
                if (input.ConsumeIntegral<std::uint8_t>() != 0) AddPart(input, part, message);
            }
            m_door->Begin(std::move(message));
        }
        m_door->Sync();
    }

private:
    CSite m_site{{.start = false}};
    CVirtualTerminal* m_door = nullptr;
};

/// Enrolments add users, so a fresh site comes every few thousand inputs. The leak checker, which looks after an input
/// that allocated more than it freed, may miss what the threads of a server that is just starting hold, so the first
/// site is made before any input. It is made on first use, so that it goes before the libraries' own state at exit.
CDoorBench& FreshEnoughBench() {
    constexpr int kInputsPerSite = 5000;
    static int inputs = 0;
    static std::unique_ptr<CDoorBench> bench = std::make_unique<CDoorBench>();
    if (++inputs % kInputsPerSite == 0) {
        bench.reset();
        bench = std::make_unique<CDoorBench>();
    }
    return *bench;
}

}  // namespace
}  // namespace gk::testkit

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    gk::testkit::FreshEnoughBench();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    gk::testkit::FreshEnoughBench().Run(input);
    return 0;
}
