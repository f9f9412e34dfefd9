#pragma once

#include <functional>

#include "platform/clock.h"
#include "platform/home.h"
#include "sdk/subscription.h"

namespace gk::sdk {

/// The client's event loop, as far as the library needs it to deliver events between calls.
///
/// The library starts no thread and never runs this loop: a call that waits for the server polls its own socket.
/// Callbacks run from the loop, on the thread that owns the top object, never from inside the function that registers
/// them. A callback may drop any subscription, its own included, so a host keeps the callback alive while it runs.
class CHost {
public:
    using Callback = std::function<void()>;

    virtual ~CHost() = default;

    /// Calls back whenever the descriptor is readable or has been hung up.
    virtual CSubscription Watch(int descriptor, Callback onReadable) = 0;

    /// Calls back once in every period, first when one period has passed.
    virtual CSubscription StartTimer(Duration period, Callback onTimer) = 0;

    /// Calls back once, as soon as the loop runs again.
    virtual CSubscription Post(Callback task) = 0;
};

/// What a top object is created with. The host and the clock must outlive it.
struct Environment {
    CHost& host;
    CHome home;  ///< Holds the settings and the registered classes.
    const CClock& clock = SystemClock();
};

}  // namespace gk::sdk
