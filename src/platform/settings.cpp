#include "platform/settings.h"

#include <cerrno>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <toml++/toml.h>
#include <unistd.h>

#include "platform/text.h"

namespace gk::inline platform {
namespace {

[[noreturn]] void ThrowAt(const Path& file, const toml::source_region& place, std::string_view problem) {
    throw CSettingsError(fmt::format("{}:{}: {}", file.string(), place.begin.line, problem));
}

/// Signed or unsigned, a number has 32 bits.
bool IsUsable(const toml::node& node) {
    const auto* number = node.as_integer();
    if (!number) return node.is_string();
    return **number >= std::numeric_limits<std::int32_t>::min() &&
           **number <= std::numeric_limits<std::uint32_t>::max();
}

toml::table Parse(const Path& file) {
    try {
        toml::table table = toml::parse(ReadFile(file).value_or(""));
        for (const auto& [key, node] : table) {
            if (IsUsable(node)) continue;
            ThrowAt(file, node.source(), fmt::format("{} must be a 32-bit integer or a string", key.str()));
        }
        return table;
    } catch (const toml::parse_error& error) {
        ThrowAt(file, error.source(), "this line is not valid TOML");  // The parser's own words may quote a secret.
    } catch (const std::system_error& error) {
        throw CSettingsError(error.what());
    }
}

}  // namespace

CSettings CSettings::Load(const CHome& home) {
    CSettings settings;
    for (const auto& [key, node] : Parse(File(home))) {
        auto& value = settings.m_values[std::string(key.str())];
        if (node.is_string()) {
            value = node.as_string()->get();
        } else {
            value = node.as_integer()->get();
        }
    }
    return settings;
}

void CSettings::MergeInto(const CHome& home) const {
    try {
        // The file itself is replaced, so the lock needs a file of its own.
        const CDescriptor lock = OpenFile(home.Folder(CHome::kRuntimeFolder) / "settings.lock", O_RDWR | O_CREAT);
        if (TEMP_FAILURE_RETRY(flock(lock.Get(), LOCK_EX)) != 0) ThrowSystemError("Cannot lock the settings");

        toml::table table = Parse(File(home));
        for (const auto& entry : m_values) {
            std::visit([&](const auto& value) { table.insert_or_assign(entry.first, value); }, entry.second);
        }
        std::ostringstream text;
        text << toml::toml_formatter(table, toml::format_flags::allow_unicode_strings) << '\n';
        // A text that is not UTF-8 would make the file unreadable for every program.
        if (toml::parse(text.str()) != table)
            throw CSettingsError("A value cannot be stored in " + File(home).string());
        ReplaceFile(File(home), text.str());
    } catch (const toml::parse_error&) {
        throw CSettingsError("A value cannot be stored in " + File(home).string());
    } catch (const std::system_error& error) {
        throw CSettingsError(error.what());
    }
}

std::optional<std::int32_t> CSettings::Find(const NumberSetting& setting) const {
    const auto found = m_values.find(setting.name);
    if (found == m_values.end()) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&found->second)) return static_cast<std::int32_t>(*number);
    if (!setting.acceptsText) return std::nullopt;
    return LeadingNumber(std::get<std::string>(found->second));
}

std::optional<std::string> CSettings::Find(const TextSetting& setting) const {
    const auto found = m_values.find(setting.name);
    if (found == m_values.end()) return std::nullopt;
    return std::visit([](const auto& value) { return fmt::to_string(value); }, found->second);
}

CSettings& CSettings::Set(const NumberSetting& setting, std::int32_t value) {
    m_values[std::string(setting.name)] = std::int64_t{value};
    return *this;
}

CSettings& CSettings::Set(const TextSetting& setting, std::string_view value) {
    m_values[std::string(setting.name)] = std::string(value);
    return *this;
}

}  // namespace gk::inline platform
