#pragma once

#include <memory>
#include <vector>

#include "sdk/automation/type_info.h"
#include "sdk/host.h"

namespace gk::sdk {

/// A class that clients can create, and its class object. Child objects and rows have none.
class GK_EXPORT CClassFactory {
public:
    using Creator = std::shared_ptr<CObject> (*)(const Environment& environment);

    struct Description {
        std::string_view name;
        Guid id;
        const TypeInfo* defaultInterface = nullptr;
        const TypeInfo* defaultEvents = nullptr;  ///< What a late-bound sink is called with.
        const TypeInfo* typedEvents = nullptr;
    };

    CClassFactory(const Description& description, Creator create) : m_description(description), m_create(create) {}

    const Description& Describe() const { return m_description; }

    HResult CreateInstance(const Environment& environment, std::shared_ptr<CObject>& object) const;

    /// Keeps the library in use without an object, until it is called again with false.
    void LockServer(bool lock) const;

private:
    Description m_description;
    Creator m_create;
};

/// Everything that the library offers for late binding.
struct TypeLibrary {
    std::string_view name;
    Guid id;
    std::string_view version;
    std::string_view helpString;
    std::vector<const TypeInfo*> interfaces;
    std::vector<CClassFactory> classes;
};

GK_EXPORT const TypeLibrary& GetTypeLibrary();

}  // namespace gk::sdk
