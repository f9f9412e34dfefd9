#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "sdk/automation/dispatch.h"

namespace gk::sdk {

class CObject;

/// An interface, class or library id in its written form, with braces. Case does not matter.
using Guid = std::string_view;

/// One way of calling a member.
struct Accessor {
    /// Converts the arguments and calls the typed member.
    HResult (*thunk)(CObject& object, std::span<Variant> arguments, Variant& result) = nullptr;
    std::size_t parameterCount = 0;

    constexpr explicit operator bool() const { return thunk != nullptr; }
};

struct Accessors {
    Accessor get;
    Accessor put;
    Accessor method;
};

struct MemberTraits {
    bool lastIsOptional = false;  ///< An omitted last argument counts as 0.
    bool falseOnFailure = false;  ///< Not only a refusal gives `HResult::False`, but every failure.
};

struct Member {
    DispId id = 0;
    std::string_view name;
    Accessors accessors;  ///< None for an event, which the client implements.
    MemberTraits traits;
};

enum class InterfaceKind {
    Dual,      ///< Has typed members as well.
    Dispatch,  ///< Only late-bound.
};

/// The description of an interface, which is also what late binding runs on.
struct TypeInfo {
    std::string_view name;
    Guid id;
    std::vector<Member> members;
    InterfaceKind kind = InterfaceKind::Dual;
};

}  // namespace gk::sdk
