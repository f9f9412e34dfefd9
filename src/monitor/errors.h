#pragma once

#include "protocol/result_codes.h"
#include "ui/message_boxes.h"

namespace gk::monitor {

/// What the operator reads when a request cannot be sent any more.
QString BrokenLinkText();

/// Tells that a list could not be fetched, with the name and number of the code.
void ShowListError(ui::CMessageBoxes& messages, ResultCode code);

}  // namespace gk::monitor
