#pragma once

#include <QImage>

#include "console/shell/context.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk::console {

/// The logo that a terminal holds, or the reason why there is none. `image` is null after a failure.
struct NodeLogo {
    ResultCode code = kOk;
    QImage image;
};

/// Reads it through a private file of the home, which is gone again when this returns, whatever happened. The caller
/// reports a failure.
NodeLogo ReadNodeLogo(const Context& context, NodeId node);

}  // namespace gk::console
