#pragma once

#include "protocol/terminal_records.h"
#include "server/services.h"

namespace gk::server {

/// Keeps what a terminal in diagnosis mode saw at an authentication, in the home's folder "actest/isp_debug".
///
/// "Auth_<id>.raw" and "Auth_<id>.min" hold the latest image and template. "<id>.000" and on hold each whole record,
/// followed by the user's own templates. An id that is not made of letters and digits counts as none.
class CImageDumps {
public:
    explicit CImageDumps(const Services& services) : m_services(services) {}

    ResultCode OnAuthImageDump(NodeId node, const GKAuthImageDump& dump) const;

private:
    const Services& m_services;
};

}  // namespace gk::server
