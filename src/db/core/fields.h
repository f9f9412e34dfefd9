#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bytes.h"
#include "platform/fixed_text.h"
#include "platform/ole_date.h"

namespace gk::db {

enum class FieldType {
    Number,  ///< Four bytes.
    Signed16,
    Unsigned16,
    Date,
    Day,  ///< A date without its time of day.
    Binary,
    Text,
    FullText,     ///< A text that may fill its field when it is written.
    Path,         ///< A text that leaves one more byte of its field unused.
    UserId,       ///< Stored padded, and read back at the configured length.
    Password,     ///< Stored sealed in the file database.
    Fingerprint,  ///< A `GKDB_USERFPINFO`.
};

/// Ties a column to a member of a record. The same description serves writing, reading one record and list rows.
struct Field {
    std::string_view column;
    FieldType type;
    std::size_t offset;
    std::size_t size;
};

using Fields = std::vector<Field>;

template <class Member>
constexpr FieldType NaturalType() {
    if (std::is_same_v<Member, OleDate>) return FieldType::Date;
    if (std::is_same_v<Member, std::int16_t>) return FieldType::Signed16;
    if (std::is_same_v<Member, std::uint16_t>) return FieldType::Unsigned16;
    if (std::is_convertible_v<Member, std::string_view>) return FieldType::Text;
    return std::is_scalar_v<Member> && sizeof(Member) == sizeof(std::int32_t) ? FieldType::Number : FieldType::Binary;
}

template <Record Row, class Member>
std::size_t OffsetOf(Member Row::*member) {
    const Row sample{};
    return AsBytes(sample.*member).data() - AsBytes(sample).data();
}

template <Record Row, class Member>
Field Column(std::string_view column, Member Row::*member, FieldType type = NaturalType<Member>()) {
    return {column, type, OffsetOf(member), sizeof(Member)};
}

/// The fields of a record that is a member of another.
template <Record Row, class Member>
Fields Within(Member Row::*member, Fields fields) {
    for (Field& field : fields)
        field.offset += OffsetOf(member);
    return fields;
}

inline Fields operator+(Fields first, const Fields& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// What a SELECT names to get the fields.
std::string ColumnList(const Fields& fields);

}  // namespace gk::db
