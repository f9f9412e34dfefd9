#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "sdk/row.h"

namespace gk::sdk {

/// Where a column lies in the bytes of a row.
struct Field {
    Column column = Column::Count;
    std::size_t offset = 0;
    std::size_t size = 0;  ///< 0 for a column that reads as zero or empty.
    bool answers = true;   ///< Whether a late-bound read gets a value.
};

using Fields = std::vector<Field>;

/// The field that a member of a row's record is, or a member of a member.
template <class Row, class Member, class... Inner>
Field FieldOf(Column column, Member Row::*member, Inner... inner) {
    static const Row row{};
    const ByteSpan field = AsBytes(((row.*member).*....*inner));
    return {
        .column = column, .offset = static_cast<std::size_t>(field.data() - AsBytes(row).data()), .size = field.size()};
}

/// The exceptions to what a layout says about the columns that it has no field for.
inline Field ZeroField(Column column) {
    return {.column = column};
}
inline Field SilentField(Column column) {
    return {.column = column, .answers = false};
}

/// What a late-bound read of a column without a field gives.
enum class OtherColumns { Zero, Silent };

/// How the rows of one list type are read.
struct RowLayout {
    /// The fields come in groups, so that layouts can share them.
    RowLayout(const TypeInfo& rowType, std::size_t rowSize, std::initializer_list<Fields> groups,
              OtherColumns others = OtherColumns::Zero);

    const Field& operator[](Column column) const { return fields[static_cast<std::size_t>(column)]; }

    const TypeInfo* type;
    std::size_t size;
    std::array<Field, static_cast<std::size_t>(Column::Count)> fields;
};

/// Rows back to back, as they came.
struct RowBlock {
    const RowLayout* layout = nullptr;
    Bytes bytes;

    std::size_t Count() const { return layout ? bytes.size() / layout->size : 0; }
    ByteSpan Row(std::size_t index) const { return ByteSpan(bytes).subspan(index * layout->size, layout->size); }

    template <class RowObject>
    std::vector<RowObject> ToPage() const {
        std::vector<RowObject> page;
        page.reserve(Count());
        for (std::size_t i = 0; i < Count(); ++i) {
            page.emplace_back(*layout, Row(i));
        }
        return page;
    }
};

}  // namespace gk::sdk
