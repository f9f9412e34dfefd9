#pragma once

#include "platform/settings.h"

// Every value of settings.toml, with its default and the values that it may take. A text that is often all digits, a
// login, an ID or a port, may also be written as a number. docs/settings.md explains them to
// the administrator, and `kSettingCatalogue` at the end lists them all.

namespace gk::inline protocol {

inline constexpr std::int64_t kHighestPort = 65535;
inline constexpr std::int64_t kLongest = std::numeric_limits<std::int32_t>::max();

// All programs
inline constexpr NumberSetting GK_OEM_VALUE{"GK_OEM_VALUE", 0};
inline constexpr TextSetting GK_LINK_KEY{.name = "GK_LINK_KEY", .fallback = "a4073c915e28d64b", .hexDigits = 16};

// Database
inline constexpr NumberSetting GK_DB_CASE{.name = "GK_DB_CASE", .lowest = 0, .highest = 2};
inline constexpr NumberSetting GK_DEBUG_DB{.name = "GK_DEBUG_DB", .acceptsText = false, .lowest = 0, .highest = 1};
inline constexpr TextSetting GK_DB_FILE{"GK_DB_FILE", "zozizevori.db"};
inline constexpr TextSetting GK_DB_LOG_FILE{"GK_DB_LOG_FILE", "raduzuvevorud.db"};
inline constexpr TextSetting GK_DB_KEY_FILE{"GK_DB_KEY_FILE", "passwords.key"};
inline constexpr TextSetting GK_DB_SQL_SOURCE{"GK_DB_SQL_SOURCE", "dodiradizidir"};
inline constexpr TextSetting GK_DB_ENT_SOURCE{"GK_DB_ENT_SOURCE", "duduvovirarudave"};
inline constexpr TextSetting GK_DB_FILE_USER{.name = "GK_DB_FILE_USER", .fallback = "admin", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_FILE_PASSWORD{
    .name = "GK_DB_FILE_PASSWORD", .fallback = "kuv5146", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_LOG_PASSWORD{
    .name = "GK_DB_LOG_PASSWORD", .fallback = "907390", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_SQL_USER{
    .name = "GK_DB_SQL_USER", .fallback = "hvdeveloperGK", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_SQL_PASSWORD{
    .name = "GK_DB_SQL_PASSWORD", .fallback = "8162dbmQX", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_ENT_USER{
    .name = "GK_DB_ENT_USER", .fallback = "hvdeveloperGKent", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_ENT_PASSWORD{
    .name = "GK_DB_ENT_PASSWORD", .fallback = "8162dbmQXpor", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_ATTENDANCE_SOURCE{"GK_DB_ATTENDANCE_SOURCE", "attendance"};
inline constexpr TextSetting GK_DB_ATTENDANCE_USER{
    .name = "GK_DB_ATTENDANCE_USER", .fallback = "", .acceptsNumber = true};
inline constexpr TextSetting GK_DB_ATTENDANCE_PASSWORD{
    .name = "GK_DB_ATTENDANCE_PASSWORD", .fallback = "", .acceptsNumber = true};

// Server
inline constexpr NumberSetting GK_PORT_PV{
    .name = "GK_PORT_PV", .fallback = 7331, .acceptsText = false, .lowest = 1, .highest = kHighestPort};
inline constexpr NumberSetting GK_PORT_NODE{
    .name = "GK_PORT_NODE", .fallback = 7332, .acceptsText = false, .lowest = 1, .highest = kHighestPort};
inline constexpr NumberSetting GK_SEARCH_TIMEOUT{.name = "GK_SEARCH_TIMEOUT", .lowest = 0, .highest = kLongest};
// The server writes these three from the options that a console stores, so they take whatever a console may send.
inline constexpr NumberSetting GK_SEARCH_INTERVAL{"GK_SEARCH_INTERVAL", 30};
inline constexpr NumberSetting GK_MAXAUTH_CNT{"GK_MAXAUTH_CNT", 100};
inline constexpr NumberSetting GK_APB_OPTION{"GK_APB_OPTION", 0};
inline constexpr NumberSetting GK_CHUNKSIZE_TERMINAL{
    .name = "GK_CHUNKSIZE_TERMINAL", .fallback = 4096, .acceptsText = false, .lowest = 1, .highest = kLongest};
inline constexpr TextSetting GK_OUTPUT_FOLDERS{"GK_OUTPUT_FOLDERS", ""};
inline constexpr NumberSetting GK_CONSOLE_SILENCE{
    .name = "GK_CONSOLE_SILENCE", .fallback = 10, .acceptsText = false, .lowest = 1, .highest = kLongest};
inline constexpr NumberSetting GK_CONSOLE_LOGIN_WAIT{
    .name = "GK_CONSOLE_LOGIN_WAIT", .fallback = 300, .acceptsText = false, .lowest = 1, .highest = kLongest};

// Client SDK
inline constexpr NumberSetting GK_CHUNKSIZE_SERVER{
    .name = "GK_CHUNKSIZE_SERVER", .fallback = 300, .acceptsText = false, .lowest = 1, .highest = kLongest};

// Packet framing
inline constexpr TextSetting GK_FRAMING_KEY{.name = "GK_FRAMING_KEY", .fallback = "", .hexDigits = 64};

// Console and monitor
inline constexpr TextSetting GK_USERID{.name = "GK_USERID", .fallback = "", .acceptsNumber = true};
inline constexpr TextSetting GK_SERVERIPADDR{"GK_SERVERIPADDR", "127.0.0.1"};
inline constexpr TextSetting GK_SERVERPORT{.name = "GK_SERVERPORT", .fallback = "7331", .acceptsNumber = true};
inline constexpr NumberSetting GK_TIMEOUT{.name = "GK_TIMEOUT", .fallback = 12, .lowest = 0, .highest = kLongest};
inline constexpr NumberSetting GK_SAVE_USERID{.name = "GK_SAVE_USERID", .fallback = 1, .lowest = 0, .highest = 1};

// Monitor. It has its own defaults for two of the shared values.
inline constexpr NumberSetting kMonitorTimeout{GK_TIMEOUT.name, 10};
inline constexpr NumberSetting kMonitorSaveUserId{GK_SAVE_USERID.name, 0};
inline constexpr NumberSetting GK_WARNING_RUN{.name = "GK_WARNING_RUN", .fallback = 1, .lowest = 0, .highest = 1};
inline constexpr NumberSetting GK_WARNING_SND{.name = "GK_WARNING_SND", .fallback = 1, .lowest = 0, .highest = 1};
inline constexpr NumberSetting GK_WARNING_SNDONE{.name = "GK_WARNING_SNDONE", .lowest = 0, .highest = 1};
inline constexpr NumberSetting GK_WARNING_SNDCYCLE{
    .name = "GK_WARNING_SNDCYCLE", .fallback = 10, .lowest = 1, .highest = 20};
inline constexpr TextSetting GK_WARNING_PATH{"GK_WARNING_PATH", "WarningSound.wav"};

// Console
inline constexpr NumberSetting GK_DEF_LOGRANGE{"GK_DEF_LOGRANGE", 1};
inline constexpr NumberSetting GK_AUTO_USERID{.name = "GK_AUTO_USERID", .fallback = 1, .lowest = 0, .highest = 1};
inline constexpr NumberSetting GK_LOG_MAXCOUNT{"GK_LOG_MAXCOUNT", 10'000};
inline constexpr NumberSetting GK_GATE_CONTROL{.name = "GK_GATE_CONTROL", .lowest = 0, .highest = 1};

inline constexpr const NumberSetting* kNumberSettings[] = {
    &GK_OEM_VALUE,        &GK_DB_CASE,          &GK_DEBUG_DB,           &GK_PORT_PV,     &GK_PORT_NODE,
    &GK_SEARCH_INTERVAL,  &GK_SEARCH_TIMEOUT,   &GK_MAXAUTH_CNT,        &GK_APB_OPTION,  &GK_CHUNKSIZE_TERMINAL,
    &GK_CHUNKSIZE_SERVER, &GK_TIMEOUT,          &GK_SAVE_USERID,        &GK_WARNING_RUN, &GK_WARNING_SND,
    &GK_WARNING_SNDONE,   &GK_WARNING_SNDCYCLE, &GK_DEF_LOGRANGE,       &GK_AUTO_USERID, &GK_LOG_MAXCOUNT,
    &GK_GATE_CONTROL,     &GK_CONSOLE_SILENCE,  &GK_CONSOLE_LOGIN_WAIT,
};
inline constexpr const TextSetting* kTextSettings[] = {
    &GK_LINK_KEY,           &GK_DB_FILE,
    &GK_DB_LOG_FILE,        &GK_DB_KEY_FILE,
    &GK_DB_SQL_SOURCE,      &GK_DB_ENT_SOURCE,
    &GK_DB_FILE_USER,       &GK_DB_FILE_PASSWORD,
    &GK_DB_LOG_PASSWORD,    &GK_DB_SQL_USER,
    &GK_DB_SQL_PASSWORD,    &GK_DB_ENT_USER,
    &GK_DB_ENT_PASSWORD,    &GK_DB_ATTENDANCE_SOURCE,
    &GK_DB_ATTENDANCE_USER, &GK_DB_ATTENDANCE_PASSWORD,
    &GK_FRAMING_KEY,        &GK_USERID,
    &GK_SERVERIPADDR,       &GK_SERVERPORT,
    &GK_WARNING_PATH,       &GK_OUTPUT_FOLDERS,
};
inline constexpr SettingCatalogue kSettingCatalogue{kNumberSettings, kTextSettings};

/// The home's settings as a program reads them when it starts: `CSettings::Load` against the catalogue.
inline CSettings LoadSettings(const CHome& home, std::vector<std::string>& warnings) {
    return CSettings::Load(home, kSettingCatalogue, warnings);
}

}  // namespace gk::inline protocol
