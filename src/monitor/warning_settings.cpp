#include "monitor/warning_settings.h"

#include <algorithm>

#include "platform/process.h"
#include "protocol/setting_names.h"
#include "ui/text.h"

namespace gk::monitor {

WarningSettings WarningSettings::Load(const CSettings& settings) {
    const Path defaultSound = DataFolder() / GK_WARNING_PATH.fallback;
    return {.popup = settings.Get(GK_WARNING_RUN) != 0,
            .sound = settings.Get(GK_WARNING_SND) != 0,
            .soundOnce = settings.Get(GK_WARNING_SNDONE) != 0,
            .cycle = std::clamp(settings.Get(GK_WARNING_SNDCYCLE), kMinCycle, kMaxCycle),
            .soundFile = ui::ToQString(settings.Find(GK_WARNING_PATH).value_or(defaultSound.native()))};
}

CSettings WarningSettings::ToSettings() const {
    return CSettings()
        .Set(GK_WARNING_RUN, popup)
        .Set(GK_WARNING_SND, sound)
        .Set(GK_WARNING_SNDONE, soundOnce)
        .Set(GK_WARNING_SNDCYCLE, cycle)
        .Set(GK_WARNING_PATH, soundFile.toStdString());
}

}  // namespace gk::monitor
