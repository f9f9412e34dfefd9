#include "db/lists/condition.h"

#include <charconv>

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
    if (mark == "begins") return BeginsWith(store.Connection().GetDialect(), terms.keyword);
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
