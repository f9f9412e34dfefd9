#include "console/shell/session/timezone_cache.h"

#include <algorithm>
#include <cstring>

#include "console/shell/session/error_reporter.h"
#include "ui/text.h"

namespace gk::console {
namespace {

std::int32_t Entries(std::uint32_t count) {
    return static_cast<std::int32_t>(std::min<std::size_t>(count, kTimezoneCount));
}

}  // namespace

CTimezoneCache::CTimezoneCache(sdk::CPortiva& portiva, CErrorReporter& errors) : m_portiva(portiva), m_errors(errors) {}

ResultCode CTimezoneCache::LoadTimezones(NodeId node) {
    m_tzSet = {};
    const ResultCode code = Fetch(node);
    if (code == kOk) TakeSet();
    return Report(code, node == kServer ? tr("Failed to get Timezone")
                                        : tr("Failed to Get Timezone from node (Terminal ID:%1)").arg(node));
}

ResultCode CTimezoneCache::SaveTimezones(NodeId node) {
    PutSet();
    return Report(Send(node), node == kServer ? tr("Failed to set Timezone")
                                              : tr("Failed to Set Timezone to node. (Terminal ID:%1)").arg(node));
}

QString CTimezoneCache::NameOf(std::int32_t code) const {
    const bool known = code >= 1 && code <= Entries(m_tzSet.timezoneCount);
    return known ? ui::ToQString(m_tzSet.timezones[code - 1].name.View()) : QString();
}

ResultCode CTimezoneCache::Fetch(NodeId node) {
    const auto terminal = m_portiva.get_NodeInfo();
    ResultCode code =
        node == kServer ? m_portiva.GetTimezone2() : terminal->GetNodeInfo(node, sdk::NodeInfoType::Basic);
    if (code == kOk && node != kServer) code = terminal->GetTimezone2(node);
    return code == kOk ? m_portiva.GetTZMinuteSet(node) : code;
}

ResultCode CTimezoneCache::Send(NodeId node) {
    const ResultCode code = node == kServer ? m_portiva.SetTimezone2() : m_portiva.get_NodeInfo()->SetTimezone2(node);
    if (code != kOk) return code;
    m_portiva.put_TZMinSet({reinterpret_cast<const std::int8_t*>(&m_tzMinutes), sizeof(m_tzMinutes)});
    return m_portiva.SetTZMinuteSet(node);
}

void CTimezoneCache::TakeSet() {
    m_tzSet.version = m_portiva.get_TZVer2();
    m_tzSet.timezoneCount = Entries(m_portiva.get_TZCount2());
    m_tzSet.holidayCount = Entries(m_portiva.get_TZHDCount2());
    const std::vector<std::int8_t> minutes = m_portiva.get_TZMinSet();
    if (minutes.size() == sizeof(m_tzMinutes))
        std::memcpy(static_cast<void*>(&m_tzMinutes), minutes.data(), minutes.size());

    // Reading an entry's array makes it the one that the other properties show.
    for (std::int32_t index = 0; index < Entries(m_tzSet.timezoneCount); ++index) {
        GKTimezone2& timezone = m_tzSet.timezones[index];
        const auto masks = m_portiva.get_TimeZone2(index).value_or(sdk::CPortiva::Hours2{});
        timezone.code = m_portiva.get_TZTimezoneCode2();
        timezone.holidayCode = m_portiva.get_TZHolidayCode2();
        timezone.name = m_portiva.get_TZTimezoneName2();
        for (std::size_t row = 0; row < kTimezoneRows; ++row) {
            timezone.rows[kRecordRows[row]] = {static_cast<std::uint32_t>(masks[2 * row]),
                                               static_cast<std::uint32_t>(masks[2 * row + 1])};
        }
    }
    for (std::int32_t index = 0; index < Entries(m_tzSet.holidayCount); ++index) {
        GKHolidayList& list = m_tzSet.holidays[index];
        list.dates = m_portiva.get_Holiday2(index).value_or(sdk::CPortiva::Dates{});
        list.code = m_portiva.get_TZHDHolidayCode();
        list.name = m_portiva.get_TZHDHolidayName();
    }
}

void CTimezoneCache::PutSet() {
    for (std::int32_t index = 0; index < Entries(m_tzSet.timezoneCount); ++index) {
        const GKTimezone2& timezone = m_tzSet.timezones[index];
        sdk::CPortiva::Hours2 masks{};
        for (std::size_t row = 0; row < kTimezoneRows; ++row) {
            masks[2 * row] = static_cast<std::int32_t>(timezone.rows[kRecordRows[row]].hours);
            masks[2 * row + 1] = static_cast<std::int32_t>(timezone.rows[kRecordRows[row]].secondWord);
        }
        m_portiva.put_TZHolidayCode2(timezone.holidayCode);
        m_portiva.put_TZTimezoneName2(timezone.name.View());
        m_portiva.put_TimeZone2(index, masks);
    }
    for (std::int32_t index = 0; index < Entries(m_tzSet.holidayCount); ++index) {
        m_portiva.put_TZHDHolidayName(m_tzSet.holidays[index].name.View());
        m_portiva.put_Holiday2(index, m_tzSet.holidays[index].dates);
    }
}

ResultCode CTimezoneCache::Report(ResultCode code, const QString& text) {
    if (code != kOk && code != GKSERVER_ERROR_FIRMWARENOTSUPPORTED) m_errors.ShowError(text, code);
    return code;
}

}  // namespace gk::console
