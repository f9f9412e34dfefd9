#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace gk::testkit {

/// Puts the process in a zone that keeps daylight saving while it lives: clocks there went from 02:00 to 03:00 on
/// 31 March 2024. Call it before any thread starts.
class CDaylightSavingZone {
public:
    CDaylightSavingZone() {
        if (const char* own = std::getenv("TZ")) m_own = own;
        SetZone("Europe/Berlin");
    }
    ~CDaylightSavingZone() { SetZone(m_own); }
    CDaylightSavingZone(const CDaylightSavingZone&) = delete;
    CDaylightSavingZone& operator=(const CDaylightSavingZone&) = delete;

private:
    static void SetZone(const std::optional<std::string>& zone) {
        if (zone) {
            setenv("TZ", zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    std::optional<std::string> m_own;
};

}  // namespace gk::testkit
