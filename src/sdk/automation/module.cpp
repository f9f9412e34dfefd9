#include "sdk/automation/module.h"

#include <atomic>
#include <exception>

#include "framing/socket/hx_socket.h"
#include "platform/text.h"
#include "sdk/automation/module_lock.h"

namespace gk::sdk {
namespace {

std::atomic<long> liveObjects = 0;

/// Apart from the objects, so that a client that releases a lock it never took cannot make live objects look gone.
std::atomic<long> serverLocks = 0;

HResult InCurrentHome(HResult (*change)(const CHome&)) {
    try {
        return change(CHome::FromEnvironment());
    } catch (const std::exception&) {
        return HResult::CannotWriteRegistration;
    }
}

}  // namespace

void LockModule() {
    ++liveObjects;
}

void UnlockModule() {
    --liveObjects;
}

HResult CClassFactory::CreateInstance(const Environment& environment, std::shared_ptr<CObject>& object) const {
    if (!framing::HxSocketInit()) return HResult::Failed;
    try {
        object = m_create(environment);
        return HResult::Ok;
    } catch (const std::exception&) {
        return HResult::Failed;
    }
}

void CClassFactory::LockServer(bool lock) const {
    if (lock) {
        ++serverLocks;
        return;
    }
    long held = serverLocks;
    while (held > 0 && !serverLocks.compare_exchange_weak(held, held - 1)) {
    }
}

HResult CreateObject(std::string_view progId, const Environment& environment, std::shared_ptr<CObject>& object) {
    std::string classId;
    const CClassFactory* factory = nullptr;
    HResult result = FindClassId(environment.home, progId, classId);
    if (result == HResult::Ok) result = DllGetClassObject(classId.c_str(), &factory);
    return result == HResult::Ok ? factory->CreateInstance(environment, object) : result;
}

HResult DllCanUnloadNow() {
    return liveObjects == 0 && serverLocks == 0 ? HResult::Ok : HResult::False;
}

HResult DllGetClassObject(const char* classId, const CClassFactory** factory) {
    if (!classId || !factory) return HResult::InvalidPointer;
    *factory = nullptr;
    for (const CClassFactory& candidate : GetTypeLibrary().classes) {
        if (EqualsIgnoringCase(candidate.Describe().id, classId)) *factory = &candidate;
    }
    return *factory ? HResult::Ok : HResult::ClassNotAvailable;
}

HResult DllRegisterServer() {
    return InCurrentHome(RegisterClasses);
}

HResult DllUnregisterServer() {
    return InCurrentHome(UnregisterClasses);
}

}  // namespace gk::sdk
