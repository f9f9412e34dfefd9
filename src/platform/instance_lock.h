#pragma once

#include <optional>
#include <string_view>

#include "platform/home.h"

namespace gk::inline platform {

/// Makes a program the only one of its name in a home. The lock ends with this object or with the process, however
/// that ends. Both functions throw `std::system_error` when the home cannot be used.
class CInstanceLock {
public:
    /// Nothing when somebody holds the lock.
    static std::optional<CInstanceLock> TryAcquire(const CHome& home, std::string_view name);

    /// The process that holds the lock at this moment; nothing also when the program never ran in the home. Asking
    /// writes nothing into the home and does not disturb one that is about to take the lock.
    static std::optional<pid_t> Holder(const CHome& home, std::string_view name);

private:
    explicit CInstanceLock(CDescriptor file) : m_file(std::move(file)) {}

    CDescriptor m_file;
};

}  // namespace gk::inline platform
