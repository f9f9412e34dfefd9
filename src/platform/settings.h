#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/home.h"

namespace gk::inline platform {

struct NumberSetting {
    std::string_view name;
    std::int32_t fallback = 0;
    bool acceptsText = true;  ///< Whether "25" counts as 25. If not, a text is ignored.

    /// What a checked file may hold; a number is a DWORD, signed or not.
    std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t highest = std::numeric_limits<std::uint32_t>::max();
};

/// A text. Where a text is often all digits, a number may stand for it.
struct TextSetting {
    std::string_view name;
    std::string_view fallback;
    bool acceptsNumber = false;  ///< Whether a checked file may hold 25 for "25". An unchecked load always takes it.
    /// If not 0, the text is a key of so many hexadecimal digits, and may be empty only where the fallback is.
    std::size_t hexDigits = 0;
};

/// Every setting that a file may hold. A key of any other name is unknown.
struct SettingCatalogue {
    std::span<const NumberSetting* const> numbers;
    std::span<const TextSetting* const> texts;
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

    /// A missing file holds no values. Throws `CSettingsError`, also for a key that the file sets twice.
    static CSettings Load(const CHome& home);

    /// The same, and refuses a value of the wrong type or out of its range as it refuses a syntax error: with the
    /// file, the line and the key. Adds a warning with the same three for each key that the catalogue lacks.
    static CSettings Load(const CHome& home, const SettingCatalogue& catalogue, std::vector<std::string>& warnings);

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
    static CSettings Read(const CHome& home, const SettingCatalogue* catalogue, std::vector<std::string>* warnings);

    std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> m_values;
};

}  // namespace gk::inline platform
