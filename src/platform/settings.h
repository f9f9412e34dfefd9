#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/home.h"

namespace gk::inline platform {

struct NumberSetting {
    std::string_view name;
    std::int32_t fallback = 0;
    bool acceptsText = true;  ///< Whether "25" counts as 25. If not, a text is ignored.
};

struct TextSetting {
    std::string_view name;
    std::string_view fallback;
};

/// The settings file cannot be read, understood or written. The text names the file and never quotes its content,
/// which holds secrets.
class CSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A set of values: a snapshot of the home's settings.toml, or the changes to be saved in it.
class CSettings {
public:
    static Path File(const CHome& home) { return home.File("settings.toml"); }

    /// A missing file holds no values. Throws `CSettingsError`.
    static CSettings Load(const CHome& home);

    /// Writes these values into the file and keeps its others, also those that another program saves meanwhile.
    /// Creates a missing file; leaves one alone that it cannot understand. Throws `CSettingsError`.
    void MergeInto(const CHome& home) const;

    std::optional<std::int32_t> Find(const NumberSetting& setting) const;
    std::optional<std::string> Find(const TextSetting& setting) const;

    std::int32_t Get(const NumberSetting& setting) const { return Find(setting).value_or(setting.fallback); }
    std::string Get(const TextSetting& setting) const { return Find(setting).value_or(std::string(setting.fallback)); }

    CSettings& Set(const NumberSetting& setting, std::int32_t value);
    CSettings& Set(const TextSetting& setting, std::string_view value);

private:
    std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> m_values;
};

}  // namespace gk::inline platform
