#include "db/lists/condition.h"

#include <charconv>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "protocol/terminal_records.h"

namespace gk::db {
namespace {

constexpr std::int32_t kCardTerminalType = 5;

std::int32_t ParseNumber(std::string_view text) {
    text = Trim(text);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw CFailure(GKDBSVR_ERR_SQLEXECDIRECT, "A search needs a number and was given something else");
    }
    return number;
}

Sql BeginsWith(const Dialect& dialect, std::string_view keyword) {
    constexpr char kEscape = '!';
    constexpr std::string_view kSpecial = "!%_[";
    std::string pattern;
    for (const char character : keyword) {
        if (kSpecial.find(character) != std::string_view::npos) pattern += kEscape;
        pattern += character;
    }
    return {fmt::format("{} ? ESCAPE '{}'", dialect.like, kEscape), {pattern + '%'}};
}

/// The texts from `low` on and, when there is a `high`, before it hold every user id that begins with the keyword, in
/// the order in which the user id column compares: by character code once ASCII letters are made small. Only the
/// keyword's ASCII beginning counts, as databases fold other letters by rules of their own; a shorter keyword only
/// widens the range, which the begins-with match then narrows.
struct PrefixRange {
    std::string low;
    std::optional<std::string> high;
};

PrefixRange PrefixRangeOf(std::string_view keyword) {
    constexpr char kLastAscii = 0x7F;
    std::string low;
    for (const char character : keyword) {
        if (static_cast<unsigned char>(character) > static_cast<unsigned char>(kLastAscii)) break;
        low += (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
    }
    // Every text that begins with `low` lies below the same text with its last character raised. A character that
    // cannot be raised within ASCII is left out, which makes the prefix shorter.
    std::string high = low;
    while (!high.empty() && high.back() == kLastAscii) {
        high.pop_back();
    }
    if (high.empty()) return {std::move(low), std::nullopt};
    ++high.back();
    return {std::move(low), std::move(high)};
}

/// The begins-with match of a user id column, bounded by the range of such ids so that the column's index finds them.
Sql BoundedBeginsWith(const Dialect& dialect, std::string_view column, std::string_view keyword) {
    Sql match = Sql{std::string(column) + ' '}.Append(BeginsWith(dialect, keyword));
    if (!dialect.comparesUserIdsByCode) return match;
    PrefixRange range = PrefixRangeOf(keyword);
    if (range.low.empty()) return match;
    const auto bound = [&](std::string_view comparison, std::string value) {
        return dialect.Selective(
            {fmt::format("{} {} {}", column, comparison, dialect.userIdParameter), {std::move(value)}});
    };
    match.And(bound(">=", std::move(range.low)));
    if (range.high) match.And(bound("<", std::move(*range.high)));
    return match;
}

Value ValueOf(std::string_view mark, const SearchTerms& terms) {
    if (mark == "number") return ParseNumber(terms.keyword);
    if (mark == "user") return PadUserId(terms.keyword);
    if (mark == "server") return ParseNumber(terms.serverid);
    if (mark == "priv") return terms.privid;
    if (mark == "day") {
        Require(terms.date.IsValid());
        return terms.date.StartOfDay();
    }
    if (mark == "card") return kCardTerminalType;
    Require(mark == "empty", GKDBSVR_ERR_UNKNOWN);
    return static_cast<std::int32_t>(NodeStatus::None);
}

Sql Expand(const CStore& store, std::string_view mark, const SearchTerms& terms) {
    constexpr const char* kScopeUsers = "(SELECT S.userid FROM HVGK_PRIVUSER S WHERE S.privid = ?)";
    constexpr std::string_view kBoundedBegins = " begins";
    if (mark == "begins") return BeginsWith(store.Connection().GetDialect(), terms.keyword);
    if (mark.ends_with(kBoundedBegins)) {
        mark.remove_suffix(kBoundedBegins.size());
        return BoundedBeginsWith(store.Connection().GetDialect(), mark, terms.keyword);
    }
    if (mark == "users") return {kScopeUsers, {terms.privid}};
    if (mark == "users of number") return {kScopeUsers, {ParseNumber(terms.keyword)}};
    if (mark == "nodes") return {"(SELECT S.nodeid FROM HVGK_PRIVTERMINAL S WHERE S.privid = ?)", {terms.privid}};
    return {"?", {ValueOf(mark, terms)}};
}

}  // namespace

Sql BindCondition(const CStore& store, std::string_view condition, const SearchTerms& terms) {
    Sql result;
    for (std::size_t open = 0; (open = condition.find('{')) != std::string_view::npos;) {
        const std::size_t close = condition.find('}', open);
        const std::string_view mark = condition.substr(open + 1, close - open - 1);
        result.text += condition.substr(0, open);
        result.Append(Expand(store, mark, terms));
        condition.remove_prefix(close + 1);
    }
    result.text += condition;
    return result;
}

}  // namespace gk::db
