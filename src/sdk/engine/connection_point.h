#pragma once

#include <memory>
#include <vector>

#include "sdk/automation/dispatch.h"
#include "sdk/automation/variant.h"
#include "sdk/subscription.h"

namespace gk::sdk {

/// The sinks of one top object. A sink may come or go while an event is being delivered.
template <class Events>
class CConnectionPoint {
public:
    CSubscription Advise(Events& sink) { return Add(m_typed, &sink); }
    CSubscription Advise(std::shared_ptr<CDispatch> sink) {
        return sink ? Add(m_lateBound, std::move(sink)) : CSubscription();
    }

protected:
    /// Hands `notify` every typed sink, then invokes every late-bound one.
    template <class Notify>
    void Fire(DispId event, const VariantArray& arguments, Notify notify) const {
        ForEach(m_typed, notify);
        ForEach(m_lateBound, [&](CDispatch& sink) {
            VariantArray own = arguments;
            Variant ignored;
            sink.Invoke(event, InvokeKind::Method, own, ignored);
        });
    }

private:
    /// The subscription owns the entry, so neither it nor this object needs the other to be alive.
    template <class Pointer>
    using Sinks = std::vector<std::weak_ptr<Pointer>>;

    template <class Pointer>
    static CSubscription Add(Sinks<Pointer>& sinks, Pointer sink) {
        std::erase_if(sinks, [](const auto& entry) { return entry.expired(); });
        const auto entry = std::make_shared<Pointer>(std::move(sink));
        sinks.push_back(entry);
        return CSubscription([entry] {});
    }

    template <class Pointer, class Visit>
    static void ForEach(const Sinks<Pointer>& sinks, Visit visit) {
        for (const auto& entry : Sinks<Pointer>(sinks)) {
            const Pointer sink = entry.expired() ? nullptr : *entry.lock();
            if (sink) visit(*sink);
        }
    }

    Sinks<Events*> m_typed;
    Sinks<std::shared_ptr<CDispatch>> m_lateBound;
};

}  // namespace gk::sdk
