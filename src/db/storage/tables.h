#pragma once

#include <string_view>

namespace gk::db {

inline constexpr std::string_view HVGK_GROUP = "HVGK_GROUP";
inline constexpr std::string_view HVGK_LOG = "HVGK_LOG";
inline constexpr std::string_view HVGK_MESSAGE = "HVGK_MESSAGE";
inline constexpr std::string_view HVGK_PRIVILEGE = "HVGK_PRIVILEGE";
inline constexpr std::string_view HVGK_PRIVTERMINAL = "HVGK_PRIVTERMINAL";
inline constexpr std::string_view HVGK_PRIVUSER = "HVGK_PRIVUSER";
inline constexpr std::string_view HVGK_SERVER = "HVGK_SERVER";
inline constexpr std::string_view HVGK_SYSTEM = "HVGK_SYSTEM";
inline constexpr std::string_view HVGK_SYSTEMLOG = "HVGK_SYSTEMLOG";
inline constexpr std::string_view HVGK_TERMINAL = "HVGK_TERMINAL";
inline constexpr std::string_view HVGK_TERMINALSYNC = "HVGK_TERMINALSYNC";
inline constexpr std::string_view HVGK_TERMINALUSER = "HVGK_TERMINALUSER";
inline constexpr std::string_view HVGK_UPDATE_LIST = "HVGK_UPDATE_LIST";
inline constexpr std::string_view HVGK_USERINFO = "HVGK_USERINFO";
inline constexpr std::string_view HVGK_ZONE = "HVGK_ZONE";

}  // namespace gk::db
