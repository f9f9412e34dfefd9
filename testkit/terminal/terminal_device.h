#pragma once

#include <cstdint>
#include <optional>

#include "msg/net_reader.h"
#include "platform/clock.h"
#include "protocol/result_codes.h"
#include "protocol/template_packing.h"
#include "protocol/terminal_messages.h"
#include "protocol/terminal_model.h"
#include "testkit/terminal/terminal_state.h"

namespace gk::testkit {

enum class LoginForm { First, Second, Third };

/// What a virtual terminal is when it leaves the factory. The defaults suit a server with its default options.
struct TerminalSetup {
    NodeId node = 1;
    LoginForm loginForm = LoginForm::Second;
    std::uint32_t hardwareType = 3;  ///< The first log-in form has no room for it.
    std::uint16_t firmwareVersion = 2576;
    std::uint8_t firmwareMinorVersion = 1;
    std::uint8_t userIdLength = 4;
    std::uint8_t fingerCount = 2;
    std::uint8_t networkTimeout = 20;  ///< Seconds

    /// By default one of its own for each node.
    std::optional<HardwareAddress> hardwareAddress;

    /// Moves the terminal's clock on. Without one it stands at the time to which it was set.
    const CClock* clock = nullptr;
};

/// The inside of a virtual terminal: its state, and what each command does to it. Knows no socket and no lock.
class CTerminalDevice {
public:
    explicit CTerminalDevice(const TerminalSetup& setup);

    TerminalState& State() { return m_state; }
    const TerminalState& State() const { return m_state; }
    HardwareAddress Address() const;

    GKTerminalTime Now() const;
    void SetTime(const GKTerminalTime& time);

    /// Both without a tag.
    msg::CNetMessage LoginMessage() const;
    msg::CNetMessage StatusMessage() const;

    /// As opposed to an answer to one of its own requests, or a control message.
    static bool IsCommand(std::uint32_t id);

    /// Carries a command out and gives the tagged reply. Nothing for a command that it does not know.
    std::optional<msg::CNetMessage> Execute(const msg::CNetMessage& command);

private:
    /// Nothing when the command belongs to another family.
    using Outcome = std::optional<ResultCode>;

    Outcome ExecuteOnUser(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);
    Outcome ExecuteOnUserList(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);
    Outcome ExecuteOnSettings(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);
    Outcome ExecuteOnSingleSetting(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);
    Outcome ExecuteOnDevice(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);
    Outcome ExecuteOnFirmware(TerminalCommand id, msg::CNetReader& in, msg::CNetMessage& out);

    ResultCode Register(const GKUserProperty& property, ByteSpan packedTemplates);
    ResultCode TakeFirmwareChunk(std::uint32_t number, ByteSpan chunk);

    struct Download {
        std::uint32_t size = 0;
        std::uint32_t chunks = 0;
        Bytes image;
    };

    const TerminalSetup m_setup;
    TerminalState m_state;
    TimePoint m_timeSetAt;
    Download m_download;
};

}  // namespace gk::testkit
