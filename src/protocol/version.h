#pragma once

#include <array>
#include <string>

#include <fmt/core.h>

namespace gk::inline protocol {

/// The version of every program and library of the suite.
inline constexpr std::array<int, 4> kVersion = {2, 5, 7, 6};

/// The four digits in a row, 2576: the form that consoles and terminal firmware are compared with.
inline constexpr int kVersionNumber = ((kVersion[0] * 10 + kVersion[1]) * 10 + kVersion[2]) * 10 + kVersion[3];

/// "2.576", as the about boxes show it.
inline std::string VersionText() {
    return fmt::format("{}.{}{}{}", kVersion[0], kVersion[1], kVersion[2], kVersion[3]);
}

}  // namespace gk::inline protocol
