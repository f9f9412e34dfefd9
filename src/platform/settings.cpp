#include "platform/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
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

/// The parser refuses a key that is set twice; this names it. Every key of the file is at the top level.
void ThrowOnRepeatedKey(const Path& file, std::string_view text) {
    std::map<std::string, std::size_t, std::less<>> firstLines;
    for (std::size_t line = 1; !text.empty(); ++line) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view row = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = row.find('=');
        if (row.empty() || row.front() == '#' || equals == std::string_view::npos) continue;
        const std::string_view key = Trim(row.substr(0, equals));
        const auto [first, isNew] = firstLines.emplace(std::string(key), line);
        if (!isNew) {
            throw CSettingsError(
                fmt::format("{}:{}: {} is set twice, first on line {}", file.string(), line, key, first->second));
        }
    }
}

/// Settings that another user may write are not this installation's, and could move its keys and output folders.
std::string ReadPrivateFile(const Path& file) {
    try {
        const std::optional<std::string> text = ReadFile(file);
        if (!text) return "";
        ThrowUnlessPrivate(file.parent_path());
        ThrowUnlessPrivate(file);
        return *text;
    } catch (const std::system_error& error) {
        throw CSettingsError(error.what());
    }
}

toml::table Parse(const Path& file) {
    const std::string text = ReadPrivateFile(file);
    try {
        toml::table table = toml::parse(text);
        for (const auto& [key, node] : table) {
            if (IsUsable(node)) continue;
            ThrowAt(file, node.source(), fmt::format("{} must be a 32-bit integer or a string", key.str()));
        }
        return table;
    } catch (const toml::parse_error& error) {
        ThrowOnRepeatedKey(file, text);
        ThrowAt(file, error.source(), "this line is not valid TOML");  // The parser's own words may quote a secret.
    } catch (const std::system_error& error) {
        throw CSettingsError(error.what());
    }
}

/// Whether the text is a whole decimal number, and that number.
std::optional<std::int64_t> NumberInText(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

void Check(const Path& file, const toml::node& node, const NumberSetting& setting) {
    std::optional<std::int64_t> number;
    if (const auto* integer = node.as_integer()) number = integer->get();
    if (!number && setting.acceptsText) number = NumberInText(node.as_string()->get());
    const std::string range = fmt::format("from {} to {}", setting.lowest, setting.highest);
    if (!number) ThrowAt(file, node.source(), fmt::format("{} must be a number {}", setting.name, range));
    if (*number < setting.lowest || *number > setting.highest) {
        ThrowAt(file, node.source(), fmt::format("{} is {}, but must be {}", setting.name, *number, range));
    }
}

void Check(const Path& file, const toml::node& node, const TextSetting& setting) {
    const auto* text = node.as_string();
    if (!text) {
        if (setting.acceptsNumber) return;
        ThrowAt(file, node.source(), fmt::format("{} must be a text in quotes, not a number", setting.name));
    }
    if (setting.hexDigits == 0 || (text->get().empty() && setting.fallback.empty())) return;
    const std::string_view key = text->get();
    if (key.size() != setting.hexDigits || !std::ranges::all_of(key, [](char c) { return std::isxdigit(c) != 0; })) {
        ThrowAt(file, node.source(), fmt::format("{} must be {} hexadecimal digits", setting.name, setting.hexDigits));
    }
}

}  // namespace

CSettings CSettings::Load(const CHome& home) {
    return Read(home, nullptr, nullptr);
}

CSettings CSettings::Load(const CHome& home, const SettingCatalogue& catalogue, std::vector<std::string>& warnings) {
    return Read(home, &catalogue, &warnings);
}

CSettings CSettings::Read(const CHome& home, const SettingCatalogue* catalogue, std::vector<std::string>* warnings) {
    const Path file = File(home);
    CSettings settings;
    for (const auto& [key, node] : Parse(file)) {
        if (catalogue) {
            const std::string_view name = key.str();
            const auto named = [name](const auto* setting) { return setting->name == name; };
            if (const auto number = std::ranges::find_if(catalogue->numbers, named);
                number != catalogue->numbers.end()) {
                Check(file, node, **number);
            } else if (const auto text = std::ranges::find_if(catalogue->texts, named);
                       text != catalogue->texts.end()) {
                Check(file, node, **text);
            } else {
                warnings->push_back(fmt::format("{}:{}: {} is no setting of this system and is ignored", file.string(),
                                                node.source().begin.line, key.str()));
            }
        }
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
