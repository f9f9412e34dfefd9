#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sdk/automation/type_library.h"

// How a client that knows only a name comes by a top object.
//
// Registration writes classes.toml in the home. It maps each ProgID to its class, and each class to this library's
// file, which a client that does not link the library loads to call `DllGetClassObject`.

namespace gk::sdk {

/// Enters the creatable classes and the type library, in place of earlier entries of theirs.
GK_EXPORT HResult RegisterClasses(const CHome& home);

/// Takes out what `RegisterClasses` entered, and nothing else.
GK_EXPORT HResult UnregisterClasses(const CHome& home);

/// The class id that is registered for a ProgID such as "GKPortiva.Portiva" or "GKPortiva.Portiva.1".
GK_EXPORT HResult FindClassId(const CHome& home, std::string_view progId, std::string& classId);

/// A new object of the class that is registered for the ProgID in the environment's home.
GK_EXPORT HResult CreateObject(std::string_view progId, const Environment& environment,
                               std::shared_ptr<CObject>& object);

extern "C" {

/// `HResult::Ok` when no object of the library is alive and no server lock is held, else `HResult::False`.
GK_EXPORT HResult DllCanUnloadNow();

/// The class object of a creatable class. It lives as long as the library is loaded.
GK_EXPORT HResult DllGetClassObject(const char* classId, const CClassFactory** factory);

/// `RegisterClasses` and `UnregisterClasses`, in the home that the process's environment names.
GK_EXPORT HResult DllRegisterServer();
GK_EXPORT HResult DllUnregisterServer();
}

}  // namespace gk::sdk
