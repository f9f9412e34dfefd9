#include <algorithm>
#include <utility>

#include "testkit/terminal/terminal_device.h"

namespace gk::testkit {
namespace {

using enum TerminalCommand;
using msg::CNetMessage;
using msg::CNetReader;

/// A record that one command stores whole and another gives back.
struct StoredRecord {
    TerminalCommand set;
    TerminalCommand get;
    MutableByteSpan bytes;
};

template <class Entry>
void ReadEntries(CNetReader& in, std::uint32_t& count, std::array<Entry, kTimezoneCount>& entries) {
    count = std::min<std::uint32_t>(in.ReadNumber(), kTimezoneCount);
    std::generate_n(entries.begin(), count, [&] { return in.ReadPadded<Entry>(); });
}

template <class Entry>
void AddEntries(CNetMessage& out, std::uint32_t count, const std::array<Entry, kTimezoneCount>& entries) {
    out.AddNumber(count);
    std::for_each_n(entries.begin(), std::min<std::size_t>(count, entries.size()),
                    [&](const Entry& entry) { out.AddRecord(entry); });
}

template <class Table>
Table ReadTimezones(CNetReader& in) {
    Table table{.version = in.ReadNumber()};
    ReadEntries(in, table.timezoneCount, table.timezones);
    ReadEntries(in, table.holidayCount, table.holidays);
    return table;
}

template <class Table>
void AddTimezones(CNetMessage& out, const Table& table) {
    AddEntries(out.AddNumber(table.version), table.timezoneCount, table.timezones);
    AddEntries(out, table.holidayCount, table.holidays);
}

ResultCode ExecuteOnMenu(TerminalState& state, TerminalCommand id, CNetReader& in, CNetMessage& out) {
    const std::uint32_t kind = in.ReadNumber();
    if (kind >= state.menus.size()) return GKTERMINAL_ERR_SAVE_OPT;
    std::vector<GKCustomMenuItem>& menu = state.menus[kind];
    if (id == SetCustomMenu) {
        in.ReadNumber();
        menu = in.ReadAll<GKCustomMenuItem>();
    } else {
        out.AddNumber(menu.size());
        if (id == GetCustomMenu) out.AddRecords(menu);
    }
    return kOk;
}

}  // namespace

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnSettings(TerminalCommand id, CNetReader& in, CNetMessage& out) {
    const StoredRecord records[] = {
        {SetInitInfo, GetInitInfo, AsMutableBytes(m_state.initInfo)},
        {SetSettings, GetSettings, AsMutableBytes(m_state.settings.basic)},
        {SetSettings2, GetSettings2, AsMutableBytes(m_state.settings)},
        {SetSensor, GetSensor, AsMutableBytes(m_state.sensor)},
        {SetMinuteTable, GetMinuteTable, AsMutableBytes(m_state.minutes)},
        {SetLogo, GetLogo, m_state.logo},
    };
    for (const StoredRecord& record : records) {
        if (id == record.get) {
            out.Add(record.bytes);
            return kOk;
        }
        if (id == record.set) {
            const ByteSpan bytes = in.ReadBuffer();
            if (bytes.size() != record.bytes.size()) return GKTERMINAL_ERR_SAVE_OPT;
            std::ranges::copy(bytes, record.bytes.begin());
            return kOk;
        }
    }

    switch (id) {
        case TerminalCommand::SetTime: SetTime(in.ReadPadded<GKTerminalTime>()); break;
        case GetTime: out.AddRecord(Now()); break;
        case SetStatus: m_state.status = NodeStatus{in.ReadSigned()}; break;
        case GetStatus: out.AddNumber(static_cast<std::uint32_t>(m_state.status)); break;
        case SetApbValue: m_state.apbValue = in.ReadNumber(); break;
        case GetApbValue: out.AddNumber(m_state.apbValue); break;
        case SetTimezones: m_state.timezones = ToSecondForm(ReadTimezones<GKTimezoneTable>(in)); break;
        case SetTimezones2: m_state.timezones = ReadTimezones<GKTimezoneTable2>(in); break;
        case GetTimezones: AddTimezones(out, ToFirstForm(m_state.timezones)); break;
        case GetTimezones2: AddTimezones(out, m_state.timezones); break;
        case SetCustomMenu:
        case GetCustomMenu:
        case GetCustomMenuSize: return ExecuteOnMenu(m_state, id, in, out);
        default: return std::nullopt;
    }
    return kOk;
}

CTerminalDevice::Outcome CTerminalDevice::ExecuteOnSingleSetting(TerminalCommand id, CNetReader& in, CNetMessage&) {
    GKTerminalSettings& basic = m_state.settings.basic;
    GKSensorSettings& sensor = m_state.sensor;
    // A command with several rows carries a number for each.
    const std::pair<TerminalCommand, std::uint8_t*> fields[] = {
        {SetLanguage, &basic.language},
        {SetUseVoice, &basic.useVoice},
        {SetUseBeep, &basic.useBeep},
        {SetDoorOpenTime, &basic.doorOpenTime},
        {SetDoorOpenWarningTime, &basic.doorOpenWarningTime},
        {SetEncType, &basic.encType},
        {SetUseLog, &basic.useLog},
        {SetUseRF, &basic.useRF},
        {SetUseWiegand, &basic.useWiegand},
        {SetTerminalMode, &basic.terminalMode},
        {SetDaysAllowed, &basic.daysAllowed},
        {SetTimeAllowed, &basic.timeAllowedFrom},
        {SetTimeAllowed, &basic.timeAllowedTo},
        {SetNetworkTimeout, &basic.networkTimeout},
        {SetTimezoneCode, &basic.timezoneCode},
        {SetGain, &sensor.gain},
        {SetBrightness, &sensor.brightness},
        {SetContrast, &sensor.contrast},
        {SetVerifyLevel, &sensor.verifySecurityLevel},
        {SetIdentifyLevel, &sensor.identifySecurityLevel},
        {SetUseLatent, &sensor.latent},
        {SetCaptureTime, &sensor.captureTimeout},
    };
    Outcome outcome;
    for (const auto& [command, field] : fields) {
        if (command != id) continue;
        *field = static_cast<std::uint8_t>(in.ReadNumber());
        outcome = kOk;
    }
    return outcome;
}

}  // namespace gk::testkit
