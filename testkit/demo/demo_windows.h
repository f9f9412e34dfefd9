#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "testkit/base/temp_home.h"

namespace gk::testkit {

/// The console and the monitor of the demonstration's home, for a display. The monitor is logged in as the
/// administrator; the console asks for his password. Both end with this object, and so does a monitor that the
/// console has opened.
class CDemoWindows {
public:
    /// Whether there is a display, and both programs, which a build without Qt lacks.
    static bool CanOpen();

    /// `monitorIsIn` tells whether the monitor has logged in.
    CDemoWindows(const CTempHome& home, std::string_view managerId, std::string_view password,
                 const std::function<bool()>& monitorIsIn);
    CDemoWindows(const CDemoWindows&) = delete;
    CDemoWindows& operator=(const CDemoWindows&) = delete;
    ~CDemoWindows();

private:
    const CTempHome& m_home;
    std::vector<CProcess> m_programs;
};

}  // namespace gk::testkit
