#pragma once

#include <cstdint>

#include "platform/descriptor.h"

namespace gk::testkit {

/// A free TCP port on which a server can listen, stop and listen again. While this object lives the system gives the
/// port to nobody else, so tests that run side by side cannot collide.
class CReservedPort {
public:
    CReservedPort();

    std::uint16_t Number() const;

private:
    CDescriptor m_socket;
};

}  // namespace gk::testkit
