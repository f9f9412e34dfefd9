#pragma once

#include <cstdint>

#include "protocol/setting_names.h"

namespace gk::inline protocol {

/// Whose colours the windows wear.
enum class Brand { Own, FirstPartner, SecondPartner };

/// The customer edition that is installed. This is the only place that knows what an edition number means.
class CEdition {
public:
    constexpr explicit CEdition(std::int32_t code = 0) : m_code(code) {}
    explicit CEdition(const CSettings& settings) : m_code(settings.Get(GK_OEM_VALUE)) {}

    // Database
    constexpr bool AlwaysUsesSqlServer() const { return Is(4); }
    constexpr bool KeepsFileOptionsUnderSqlServer() const { return Is(35); }

    // Server: terminals and users
    constexpr bool HasDisconnectGrace() const { return Is(6); }
    constexpr bool HasSpecialUsers() const { return Is(20); }
    constexpr bool HasTimezonePerTerminal() const { return Is(23, 30); }

    // Server: access log
    constexpr bool WritesAttendanceDatabase() const { return Is(3); }
    constexpr bool RefusesEventsUnderLoad() const { return Is(30); }
    constexpr bool WritesCommaSeparatedLog() const { return Is(22); }
    constexpr bool WritesSqlLog() const { return Is(25); }
    constexpr bool WritesFixedWidthLog() const { return Is(34); }
    constexpr bool LogsIdsWithoutLeadingZeros() const { return Is(35); }

    // Server: console port
    constexpr int MaxConsoles() const { return Is(33) ? 10 : 8; }

    // Client SDK
    constexpr bool SkipsReachabilityCheck() const { return Is(9); }

    // Windows of all programs
    constexpr bool UsesQmCatalogues() const { return Is(8); }
    constexpr bool MasksUserIds() const { return Is(2); }
    constexpr bool ShowsDayFirst() const { return Is(20); }
    constexpr bool ShowsIdsWithoutLeadingZeros() const { return Is(35); }
    constexpr Brand Branding() const {
        if (Is(31)) return Brand::FirstPartner;
        return Is(37) ? Brand::SecondPartner : Brand::Own;
    }

    // Console: main window and options
    constexpr bool AlwaysCaptionsMainToolBar() const { return Is(1, 2, 5); }
    constexpr bool ExportsUsersByTerminal() const { return Is(2, 5); }
    constexpr bool ExportsLogAsCsv() const { return Is(27); }
    constexpr bool ExportsDaybook() const { return Is(32); }
    constexpr bool ExportsAttendanceData() const { return Is(36); }
    constexpr bool HasTerminalMessages() const { return Is(20); }
    constexpr bool HasAttendanceMenus() const { return Is(20); }
    constexpr bool Offers27BitCards() const { return Is(20); }
    constexpr bool OffersIdentifyTimeout() const { return Is(16); }
    constexpr bool LocksDoorsWhileDeletingUsers() const { return Is(16); }
    constexpr bool SuggestsLongestUserIds() const { return Is(35); }

    // Console: users, terminals and logs
    constexpr bool RestrictsVisitors() const { return Is(20); }
    constexpr bool EnrollsUsersAtTerminals() const { return Is(24); }
    constexpr bool ShowsLoggedMinutes() const { return Is(28); }

    // Console: exports of the authentication log
    /// Lines carry the terminal's name as the server holds it, not as the list shows it.
    constexpr bool ExportsServerNodeNames() const { return Is(2, 5); }
    /// Lines end with the user's employee number.
    constexpr bool ExportsEmployeeNumbers() const { return Is(5); }

private:
    constexpr bool Is(auto... codes) const { return ((m_code == codes) || ...); }

    std::int32_t m_code;
};

}  // namespace gk::inline protocol
