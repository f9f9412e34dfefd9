#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/export.h"

namespace gk::sdk {

class Variant;

/// Whether a late-bound call or a module entry could be made at all. How the operation went is in `ErrorCode`.
enum class HResult : std::uint32_t {
    Ok = 0,
    False = 1,  ///< The member ran and refused the call, or could not get what it was to return.
    InvalidPointer = 0x80004003,
    Failed = 0x80004005,
    MemberNotFound = 0x80020003,
    TypeMismatch = 0x80020005,
    UnknownName = 0x80020006,
    BadParameterCount = 0x8002000E,
    ClassNotAvailable = 0x80040111,
    CannotReadRegistration = 0x80040150,
    CannotWriteRegistration = 0x80040151,
    ClassNotRegistered = 0x80040154,
};

/// The number of a member within its interface.
using DispId = std::int32_t;

enum class InvokeKind {
    Method,  ///< Also reads a property, since many callers cannot tell the two apart.
    Get,
    Put,  ///< The new value is the last argument.
};

/// Something whose members can be reached by number: every object of the library, and a client's late-bound event sink.
class GK_EXPORT CDispatch {
public:
    virtual ~CDispatch() = default;

    /// The arguments stand in the order of the member's parameters; an out parameter is written back into its place.
    /// `result` is left alone by a member that has no value to give.
    virtual HResult Invoke(DispId member, InvokeKind kind, std::span<Variant> arguments, Variant& result) = 0;
};

}  // namespace gk::sdk
