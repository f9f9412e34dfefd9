#pragma once

#include <string>

namespace gk::watchdog {

/// How the window learns what the watchdog does. The calls come from the watchdog's threads and must not wait for the
/// user. A watchdog without a display has this class itself, which ignores them.
class CWatchdogObserver {
public:
    virtual ~CWatchdogObserver() = default;

    /// One of the log's English texts in the user's language.
    virtual std::string Translate(const char* text) const { return text; }

    virtual void OnRunningChanged(bool /*running*/) {}
    virtual void OnReply(int /*count*/) {}
    virtual void OnLogLine(const std::string& /*line*/) {}

    /// The text has been written to standard error already.
    virtual void OnLogFailure(const std::string& /*text*/) {}

    /// The program was started a second time.
    virtual void OnShowRequested() {}
};

}  // namespace gk::watchdog
