#include "sdk/row.h"

#include "protocol/node_flags.h"
#include "sdk/node_list.h"
#include "sdk/rows/row_layout.h"

namespace gk::sdk {

RowLayout::RowLayout(const TypeInfo& rowType, std::size_t rowSize, std::initializer_list<Fields> groups,
                     OtherColumns others)
    : type(&rowType), size(rowSize) {
    fields.fill({.answers = others == OtherColumns::Zero});
    for (const Fields& group : groups) {
        for (const Field& field : group) {
            fields[static_cast<std::size_t>(field.column)] = field;
        }
    }
}

const TypeInfo& CRow::GetTypeInfo() const {
    return *m_layout->type;
}

bool CRow::Answers(Column column) const {
    return (*m_layout)[column].answers;
}

bool CRow::Has(Column column) const {
    return !Cell(column).empty();
}

ByteSpan CRow::Cell(Column column) const {
    const Field& field = (*m_layout)[column];
    return ByteSpan(m_bytes).subspan(field.offset, field.size);
}

std::int32_t CRow::Number(Column column) const {
    return ReadPaddedRecord<std::int32_t>(Cell(column));
}

std::string CRow::Text(Column column) const {
    const std::string_view text = BytesAsText(Cell(column));
    return std::string(text.substr(0, text.find('\0')));
}

OleDate CRow::Date(Column column) const {
    return ReadPaddedRecord<OleDate>(Cell(column));
}

std::int32_t CNodeList::get_NodeStatusExtCard() const {
    if (!Has(Column::NodeStatusExt)) return 0;
    return get_NodeStatusExt() & kNodeFlagAlarm ? GKTerminalEvent::kAlarmRaised : GKTerminalEvent::kAlarmCleared;
}

}  // namespace gk::sdk
