#include "db/core/resume_points.h"

#include <algorithm>

namespace gk::db {
namespace {

bool HoldsBytes(const Sql& statement) {
    return std::ranges::any_of(statement.values,
                               [](const Value& value) { return std::holds_alternative<ByteSpan>(value); });
}

bool SameStatement(const Sql& first, const Sql& second) {
    if (first.text != second.text || first.values.size() != second.values.size()) return false;
    for (std::size_t i = 0; i < first.values.size(); ++i) {
        const Value& a = first.values[i];
        const Value& b = second.values[i];
        if (a.index() != b.index() || std::holds_alternative<ByteSpan>(a)) return false;
        const bool same = std::visit(
            [&](const auto& value) {
                using Type = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Type, ByteSpan>) {
                    return false;
                } else {
                    return value == std::get<Type>(b);
                }
            },
            a);
        if (!same) return false;
    }
    return true;
}

}  // namespace

std::optional<std::int32_t> CResumePoints::Find(const Sql& statement, std::int32_t start) const {
    const auto found = std::ranges::find_if(
        m_points, [&](const Point& point) { return point.next == start && SameStatement(point.statement, statement); });
    if (found == m_points.end()) return std::nullopt;
    return found->key;
}

void CResumePoints::Remember(const Sql& statement, std::int32_t start, std::int32_t next, std::int32_t key) {
    if (HoldsBytes(statement)) return;
    // A reader that goes on from page to page needs only the end of his latest one, while others may read the same
    // list.
    std::erase_if(m_points, [&](const Point& point) {
        return (point.next == start || point.next == next) && SameStatement(point.statement, statement);
    });
    m_points.push_front({statement, next, key});
    if (m_points.size() > kCapacity) m_points.pop_back();
}

}  // namespace gk::db
