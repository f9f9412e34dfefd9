#pragma once

#include <cstdint>
#include <span>

#include "protocol/login_log_records.h"
#include "protocol/node_lists.h"
#include "protocol/user_lists.h"
#include "sdk/rows/row_layout.h"

// The layout of every list. A list type that the server does not serve has none.

namespace gk::sdk {

const RowLayout* UserLayout(UserListType type);
const RowLayout* NodeLayout(NodeListType type);
const RowLayout* LoginLogLayout(LoginLogListType type);
const RowLayout* SystemLogLayout(std::int32_t type);
const RowLayout* GroupLayout(std::int32_t type);
const RowLayout* ZoneLayout(std::int32_t type);
const RowLayout* MessageLayout(std::int32_t type);
const RowLayout& PrivilegeLayout();
const RowLayout& NodeUserLayout();

// The same for a multi-server installation.
const RowLayout* UserLayoutENT(UserListType type);
const RowLayout* NodeLayoutENT(NodeListType type);
const RowLayout* LoginLogLayoutENT(LoginLogListType type);
const RowLayout* SystemLogLayoutENT(std::int32_t type);
const RowLayout* GroupLayoutENT(std::int32_t type);
const RowLayout& PrivilegeLayoutENT();
const RowLayout& NodeUserLayoutENT();
const RowLayout& ServerLayout();

/// The same rows behind another interface.
inline RowLayout Retyped(RowLayout layout, const TypeInfo& rowType) {
    layout.type = &rowType;
    return layout;
}

/// The layout that stands at the list type's position.
template <class ListType>
const RowLayout* LayoutAt(std::span<const RowLayout> layouts, ListType type) {
    const auto position = static_cast<std::uint32_t>(type);
    return position < layouts.size() ? &layouts[position] : nullptr;
}

}  // namespace gk::sdk
