#include "ui/client/qt_host.h"

#include <memory>
#include <utility>

#include <QSocketNotifier>
#include <QTimer>

// A subscription deletes its source at once, perhaps from inside the callback. Both kinds of source allow that, and
// Qt keeps a slot alive while it runs.

namespace gk::ui {
namespace {

sdk::CSubscription Owning(std::shared_ptr<QObject> source) {
    return sdk::CSubscription([source = std::move(source)]() mutable { source.reset(); });
}

sdk::CSubscription Start(std::shared_ptr<QTimer> timer, Duration delay, sdk::CHost::Callback callback) {
    timer->callOnTimeout(std::move(callback));
    timer->start(delay);
    return Owning(std::move(timer));
}

}  // namespace

sdk::CSubscription CQtHost::Watch(int descriptor, Callback onReadable) {
    auto notifier = std::make_shared<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, std::move(onReadable));
    return Owning(std::move(notifier));
}

sdk::CSubscription CQtHost::StartTimer(Duration period, Callback onTimer) {
    return Start(std::make_shared<QTimer>(), period, std::move(onTimer));
}

sdk::CSubscription CQtHost::Post(Callback task) {
    auto timer = std::make_shared<QTimer>();
    timer->setSingleShot(true);
    return Start(std::move(timer), Duration::zero(), std::move(task));
}

}  // namespace gk::ui
