#pragma once

#include <string_view>

#include "server/console_port/request.h"

namespace gk::server::console_port {

/// Reads a length and, unless that is 0, the fingerprint text. `GKSERVER_ERROR_INVALIDFINGERCNT` for a text that no
/// record can hold.
ResultCode ReadFingerprint(Request& request, std::string_view& text);

}  // namespace gk::server::console_port
