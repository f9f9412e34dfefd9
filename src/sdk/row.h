#pragma once

#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "platform/ole_date.h"
#include "sdk/object.h"

namespace gk::sdk {

struct RowLayout;

/// Everything that a row of some list can hold.
enum class Column {
    ListIndex,
    // Users and their links to terminals
    UserID,
    UserName,
    GroupID,
    Privilege,
    Department,
    EmployeeNo,
    Description,
    AuthType,
    Password,
    RFCardID,
    FIR,
    FIRSize,
    RegisterDate,
    ExpireDate,
    TimezoneCode,
    ApbStatus,
    Master,
    Reserve,
    Saved,
    LinkTimezoneCode,
    // Terminals
    NodeID,
    NodeName,
    IPAddress,
    NodeStatus,
    NodeStatusExt,
    FirmwareVersion,
    FwMinorVersion,
    HardwareID,
    ApbValue,
    ApbValue2,
    // Groups, privileges and zones
    ID,
    Name,
    // Events
    LogIndex,
    EventTime,
    SaveTime,
    AuthResult,
    FunctionNo,
    Checked,
    Reserved,
    Source,
    Category,
    Action,
    Result,
    // Messages
    TargetDate,
    MessageLine1,
    MessageLine2,
    MessageLine3,
    MessageLine4,
    MessageLine5,
    // The servers of a multi-server installation
    ServerID,
    Port,
    LinkStatus,
    Version,

    Count,
};

/// One row of a list. It is a value with its own copy of the bytes, so it outlives its page and the top object.
///
/// The list type decides which columns a row has; one that it lacks reads as zero or empty.
class GK_EXPORT CRow : public CObject {
public:
    CRow(const RowLayout& layout, ByteSpan bytes) : m_layout(&layout), m_bytes(bytes.begin(), bytes.end()) {}

    const TypeInfo& GetTypeInfo() const final;

    /// False for the few columns that a late-bound read gives no value for, not even zero.
    bool Answers(Column column) const;

protected:
    bool Has(Column column) const;
    std::int32_t Number(Column column) const;
    std::string Text(Column column) const;
    OleDate Date(Column column) const;

    template <class T>
    T As(Column column) const {
        return static_cast<T>(Number(column));
    }

private:
    ByteSpan Cell(Column column) const;

    const RowLayout* m_layout;
    Bytes m_bytes;
};

/// A row that knows its place in the whole list.
class GK_EXPORT CNumberedRow : public CRow {
public:
    using CRow::CRow;

    /// From 1.
    std::int32_t get_ListIndex() const { return Number(Column::ListIndex); }
};

}  // namespace gk::sdk
