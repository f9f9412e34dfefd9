#pragma once

#include "sdk/host.h"

namespace gk::ui {

/// Lets the client library deliver its events from Qt's event loop, on the thread that calls it.
class CQtHost final : public sdk::CHost {
public:
    sdk::CSubscription Watch(int descriptor, Callback onReadable) override;
    sdk::CSubscription StartTimer(Duration period, Callback onTimer) override;
    sdk::CSubscription Post(Callback task) override;
};

}  // namespace gk::ui
