#pragma once

#include "platform/settings.h"

// Every value of settings.toml, with its default. docs/settings.md explains them to the administrator.

namespace gk::inline protocol {

// All programs
inline constexpr NumberSetting GK_OEM_VALUE{"GK_OEM_VALUE", 0};
inline constexpr TextSetting GK_LINK_KEY{"GK_LINK_KEY", "a4073c915e28d64b"};

// Database
inline constexpr NumberSetting GK_DB_CASE{"GK_DB_CASE", 0};
inline constexpr NumberSetting GK_DEBUG_DB{.name = "GK_DEBUG_DB", .fallback = 0, .acceptsText = false};
inline constexpr TextSetting GK_DB_FILE{"GK_DB_FILE", "zozizevori.db"};
inline constexpr TextSetting GK_DB_LOG_FILE{"GK_DB_LOG_FILE", "raduzuvevorud.db"};
inline constexpr TextSetting GK_DB_KEY_FILE{"GK_DB_KEY_FILE", "passwords.key"};
inline constexpr TextSetting GK_DB_SQL_SOURCE{"GK_DB_SQL_SOURCE", "dodiradizidir"};
inline constexpr TextSetting GK_DB_ENT_SOURCE{"GK_DB_ENT_SOURCE", "duduvovirarudave"};
inline constexpr TextSetting GK_DB_FILE_USER{"GK_DB_FILE_USER", "admin"};
inline constexpr TextSetting GK_DB_FILE_PASSWORD{"GK_DB_FILE_PASSWORD", "kuv5146"};
inline constexpr TextSetting GK_DB_LOG_PASSWORD{"GK_DB_LOG_PASSWORD", "907390"};
inline constexpr TextSetting GK_DB_SQL_USER{"GK_DB_SQL_USER", "hvdeveloperGK"};
inline constexpr TextSetting GK_DB_SQL_PASSWORD{"GK_DB_SQL_PASSWORD", "8162dbmQX"};
inline constexpr TextSetting GK_DB_ENT_USER{"GK_DB_ENT_USER", "hvdeveloperGKent"};
inline constexpr TextSetting GK_DB_ENT_PASSWORD{"GK_DB_ENT_PASSWORD", "8162dbmQXpor"};
inline constexpr TextSetting GK_DB_ATTENDANCE_SOURCE{"GK_DB_ATTENDANCE_SOURCE", "attendance"};
inline constexpr TextSetting GK_DB_ATTENDANCE_USER{"GK_DB_ATTENDANCE_USER", ""};
inline constexpr TextSetting GK_DB_ATTENDANCE_PASSWORD{"GK_DB_ATTENDANCE_PASSWORD", ""};

// Server
inline constexpr NumberSetting GK_PORT_PV{.name = "GK_PORT_PV", .fallback = 7331, .acceptsText = false};
inline constexpr NumberSetting GK_PORT_NODE{.name = "GK_PORT_NODE", .fallback = 7332, .acceptsText = false};
inline constexpr NumberSetting GK_SEARCH_INTERVAL{"GK_SEARCH_INTERVAL", 30};
inline constexpr NumberSetting GK_SEARCH_TIMEOUT{"GK_SEARCH_TIMEOUT", 0};
inline constexpr NumberSetting GK_MAXAUTH_CNT{"GK_MAXAUTH_CNT", 100};
inline constexpr NumberSetting GK_APB_OPTION{"GK_APB_OPTION", 0};
inline constexpr NumberSetting GK_CHUNKSIZE_TERMINAL{
    .name = "GK_CHUNKSIZE_TERMINAL", .fallback = 4096, .acceptsText = false};
inline constexpr TextSetting GK_OUTPUT_FOLDERS{"GK_OUTPUT_FOLDERS", ""};
inline constexpr NumberSetting GK_CONSOLE_SILENCE{.name = "GK_CONSOLE_SILENCE", .fallback = 10, .acceptsText = false};
inline constexpr NumberSetting GK_CONSOLE_LOGIN_WAIT{
    .name = "GK_CONSOLE_LOGIN_WAIT", .fallback = 300, .acceptsText = false};

// Client SDK
inline constexpr NumberSetting GK_CHUNKSIZE_SERVER{
    .name = "GK_CHUNKSIZE_SERVER", .fallback = 300, .acceptsText = false};

// Packet framing
inline constexpr TextSetting GK_FRAMING_KEY{"GK_FRAMING_KEY", ""};

// Console and monitor
inline constexpr TextSetting GK_USERID{"GK_USERID", ""};
inline constexpr TextSetting GK_SERVERIPADDR{"GK_SERVERIPADDR", "127.0.0.1"};
inline constexpr TextSetting GK_SERVERPORT{"GK_SERVERPORT", "7331"};
inline constexpr NumberSetting GK_TIMEOUT{"GK_TIMEOUT", 12};
inline constexpr NumberSetting GK_SAVE_USERID{"GK_SAVE_USERID", 1};

// Monitor. It has its own defaults for two of the shared values.
inline constexpr NumberSetting kMonitorTimeout{GK_TIMEOUT.name, 10};
inline constexpr NumberSetting kMonitorSaveUserId{GK_SAVE_USERID.name, 0};
inline constexpr NumberSetting GK_WARNING_RUN{"GK_WARNING_RUN", 1};
inline constexpr NumberSetting GK_WARNING_SND{"GK_WARNING_SND", 1};
inline constexpr NumberSetting GK_WARNING_SNDONE{"GK_WARNING_SNDONE", 0};
inline constexpr NumberSetting GK_WARNING_SNDCYCLE{"GK_WARNING_SNDCYCLE", 10};
inline constexpr TextSetting GK_WARNING_PATH{"GK_WARNING_PATH", "WarningSound.wav"};

// Console
inline constexpr NumberSetting GK_DEF_LOGRANGE{"GK_DEF_LOGRANGE", 1};
inline constexpr NumberSetting GK_AUTO_USERID{"GK_AUTO_USERID", 1};
inline constexpr NumberSetting GK_LOG_MAXCOUNT{"GK_LOG_MAXCOUNT", 10'000};
inline constexpr NumberSetting GK_GATE_CONTROL{"GK_GATE_CONTROL", 0};

}  // namespace gk::inline protocol
