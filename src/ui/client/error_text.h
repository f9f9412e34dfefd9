#pragma once

#include <QString>

#include "protocol/result_codes.h"
#include "ui/product.h"

namespace gk::ui {

/// "Code: <name>", a line break and "No: 0x<number>". The name is empty for a code that the program does not know; the
/// console knows a few more than the monitor.
QString GetErrorText(ResultCode code, Product product);

}  // namespace gk::ui
