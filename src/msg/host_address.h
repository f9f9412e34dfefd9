#pragma once

#include <optional>
#include <string>

namespace gk::msg {

/// The last dotted address of this machine's host name, if the name has any.
std::optional<std::string> LastHostAddress();

}  // namespace gk::msg
