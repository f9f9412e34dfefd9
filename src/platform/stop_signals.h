#pragma once

#include <functional>
#include <thread>

#include "platform/descriptor.h"

namespace gk::inline platform {

/// Keeps SIGTERM and SIGINT pending for a `CStopSignals`, and makes a broken pipe an error instead of a signal. Call it
/// first in `main`, so that every thread inherits this.
void HoldStopSignals();

/// Calls the handler, on a thread of its own, for each SIGTERM or SIGINT, including one that came before.
class CStopSignals {
public:
    explicit CStopSignals(std::function<void()> handler);

private:
    CDescriptor m_signals;
    std::jthread m_thread;
};

}  // namespace gk::inline platform
