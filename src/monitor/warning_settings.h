#pragma once

#include <QString>

#include "platform/settings.h"

namespace gk::monitor {

/// How alarms are brought to the operator's notice.
struct WarningSettings {
    static constexpr int kMinCycle = 1;
    static constexpr int kMaxCycle = 20;

    bool popup = false;
    bool sound = false;  ///< Only together with `popup`.
    bool soundOnce = false;
    int cycle = kMinCycle;
    QString soundFile;

    /// A cycle out of range becomes the nearest one in it.
    static WarningSettings Load(const CSettings& settings);
    CSettings ToSettings() const;

    /// The dialog speaks of seconds, but installations are tuned to steps of 300 ms.
    Duration RepeatPeriod() const { return cycle * Duration(300); }
};

}  // namespace gk::monitor
