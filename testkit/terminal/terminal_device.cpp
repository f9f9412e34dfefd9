#include "testkit/terminal/terminal_device.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <utility>

namespace gk::testkit {

using enum TerminalCommand;
using msg::CNetMessage;
using msg::CNetReader;

CTerminalDevice::CTerminalDevice(const TerminalSetup& setup) : m_setup(setup) {
    m_state.initInfo = {.userIdLength = setup.userIdLength, .fingerCount = setup.fingerCount};
    m_state.sensor = {.gain = 2,
                      .brightness = 40,
                      .contrast = 20,
                      .verifySecurityLevel = 5,
                      .identifySecurityLevel = 8,
                      .captureTimeout = 5,
                      .identifyTimeout = 3};
    // As a terminal comes from the factory, with a card reader: each option holds a value that its list knows.
    m_state.settings = {.basic = {.language = kLanguageEnglish,
                                  .useVoice = 1,
                                  .useBeep = 1,
                                  .doorOpenTime = 5,
                                  .doorOpenWarningTime = 10,
                                  .encType = kEncTypeNone,
                                  .useLog = 1,
                                  .useRF = kCardReader125kHz,
                                  .terminalMode = kTerminalModeNl,
                                  .daysAllowed = 0x7F,
                                  .timeAllowedTo = 24,
                                  .networkTimeout = setup.networkTimeout},
                        .useServerAuthentication = 1};

    m_state.sensorImage.resize(sizeof(GKTerminalImage::Pixels));
    for (std::size_t pixel = 0; pixel < m_state.sensorImage.size(); ++pixel) {
        m_state.sensorImage[pixel] = static_cast<std::uint8_t>(pixel % GKTerminalImage::kWidth);
    }
    SetTime({.year = 2026, .month = 1, .day = 1});
}

HardwareAddress CTerminalDevice::Address() const {
    constexpr std::uint8_t kLocallyAdministered = 0x02;
    return m_setup.hardwareAddress.value_or(
        HardwareAddress{kLocallyAdministered, 0, 0, 0, 0, static_cast<std::uint8_t>(m_setup.node)});
}

GKTerminalTime CTerminalDevice::Now() const {
    const std::optional<OleDate> set = m_state.time.ToDate();
    if (!m_setup.clock || !set) return m_state.time;
    return GKTerminalTime::From(*set + std::chrono::floor<std::chrono::seconds>(m_setup.clock->Now() - m_timeSetAt));
}

void CTerminalDevice::SetTime(const GKTerminalTime& time) {
    m_state.time = time;
    if (m_setup.clock) m_timeSetAt = m_setup.clock->Now();
}

CNetMessage CTerminalDevice::LoginMessage() const {
    const GKTerminalLogin3 third{.nodeId = static_cast<std::uint16_t>(m_setup.node),
                                 .networkTimeout = m_state.settings.basic.networkTimeout,
                                 .hardwareAddress = Address(),
                                 .firmwareVersion = m_setup.firmwareVersion,
                                 .userCount = static_cast<std::uint16_t>(m_state.users.size()),
                                 .userIdLength = m_state.initInfo.userIdLength,
                                 .fingerCount = m_state.initInfo.fingerCount,
                                 .firmwareMinorVersion = m_setup.firmwareMinorVersion,
                                 .hardwareType = m_setup.hardwareType};
    if (m_setup.loginForm == LoginForm::Third) return CNetMessage(TerminalRequest::Login3).AddRecord(third);
    if (m_setup.loginForm == LoginForm::Second) return CNetMessage(TerminalRequest::Login2).AddRecord(AsLogin2(third));
    return CNetMessage(TerminalRequest::Login).AddRecord(AsLogin2(third).login);
}

CNetMessage CTerminalDevice::StatusMessage() const {
    GKTerminalStatus status{.networkTimeout = m_state.settings.basic.networkTimeout,
                            .userCount = static_cast<std::uint16_t>(m_state.users.size()),
                            .timezoneVersion = m_state.timezones.version};
    if (m_state.doorOpen) status.statusBits |= GKTerminalStatus::kDoorOpen;
    if (m_state.alarmRaised) status.statusBits |= GKTerminalStatus::kAlarmRaised;

    CNetMessage message(TerminalRequest::Status);
    if (m_setup.firmwareVersion >= GKTerminalStatus::kFirstFirmware) return message.AddRecord(status);
    return message.AddNumber(status.userCount).AddNumber(status.networkTimeout);
}

bool CTerminalDevice::IsCommand(std::uint32_t id) {
    constexpr std::pair<TerminalCommand, TerminalCommand> kRanges[] = {
        {RegisterUser, ControlGate2}, {BeginDebugImages, DisplaySecondImage}, {SetCustomMenu, GetCustomMenuSize},
        {GetUserCard, GetUserCard},   {SetMinuteTable, EnrollFromMenu},
    };
    return std::ranges::any_of(kRanges, [command = TerminalCommand{id}](const auto& range) {
        return command >= range.first && command <= range.second;
    });
}

std::optional<CNetMessage> CTerminalDevice::Execute(const CNetMessage& command) {
    const TerminalCommand id{command.GetId()};
    for (const auto family : {&CTerminalDevice::ExecuteOnUser, &CTerminalDevice::ExecuteOnUserList,
                              &CTerminalDevice::ExecuteOnSettings, &CTerminalDevice::ExecuteOnSingleSetting,
                              &CTerminalDevice::ExecuteOnDevice, &CTerminalDevice::ExecuteOnFirmware}) {
        CNetReader in = CNetReader::WithoutTag(command);
        CNetMessage data;
        const Outcome result = (this->*family)(id, in, data);
        if (!result) continue;

        CNetMessage reply(ReplyId(id));
        reply.AddNumber(*result);
        for (const msg::CNetMessageData& element : data.Elements()) {
            reply.Add(element);
        }
        return reply.AddNumber(command.Tag());
    }
    return std::nullopt;
}

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnDevice(TerminalCommand id, CNetReader& in, CNetMessage& out) {
    switch (id) {
        case Format:
            m_state.users.clear();
            m_state.events.clear();
            break;
        case ControlGate:
        case ControlGate2: {
            const GateCommand gate{in.ReadNumber()};
            m_state.gateCommands.push_back(gate);
            if (gate != GateCommand::OpenBriefly) m_state.doorOpen = gate == GateCommand::Open;
            break;
        }
        case GetLogCount: out.AddNumber(m_state.events.size()); break;
        case GetLog: {
            std::span<const GKTerminalEvent> events = m_state.events;
            events = events.subspan(std::min<std::size_t>(in.ReadNumber(), events.size()));
            events = events.first(std::min<std::size_t>(in.ReadNumber(), events.size()));
            out.AddNumber(events.size()).AddRecords(events);
            break;
        }
        case GetImage:
        case DisplayFirstImage:
        case DisplaySecondImage:
            if (!CTerminalModel(m_setup.hardwareType).TakesFingerprints()) return GKTERMINAL_ERR_GET_IMG;
            out.Add(m_state.sensorImage);
            break;
        case BeginDebugImages: m_state.debugImages.clear(); break;
        case DebugImageBlock:
            in.ReadNumber();
            Append(m_state.debugImages, in.ReadBuffer());
            break;
        case EndDebugImages: break;
        default: return std::nullopt;
    }
    return kOk;
}

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnFirmware(TerminalCommand id, CNetReader& in, CNetMessage& out) {
    switch (id) {
        case GetFirmwareVersion: out.AddNumber(m_setup.firmwareVersion); return kOk;
        case BeginFirmware: m_download = {.size = in.ReadNumber()}; return kOk;
        case FirmwareChunk: {
            const std::uint32_t number = in.ReadNumber();
            return TakeFirmwareChunk(number, in.ReadBuffer());
        }
        case InstallFirmware:
        case InstallExtendedFirmware:
            if (m_download.size == 0 || m_download.image.size() != m_download.size) return GKTERMINAL_ERR_FW_SIZE;
            m_state.firmware = m_download.image;
            return kOk;
        default: return std::nullopt;
    }
}

ResultCode CTerminalDevice::TakeFirmwareChunk(std::uint32_t number, ByteSpan chunk) {
    if (number != 0 && number == m_download.chunks) return kOk;  // The server has sent it again.
    if (number != m_download.chunks + 1) return GKTERMINAL_ERR_FW_INDEX;
    if (m_download.image.size() + chunk.size() > m_download.size) return GKTERMINAL_ERR_FW_SIZE;
    Append(m_download.image, chunk);
    m_download.chunks = number;
    return kOk;
}

}  // namespace gk::testkit
