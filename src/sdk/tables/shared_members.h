#pragma once

#include <initializer_list>
#include <vector>

#include "sdk/automation/binding.h"
#include "sdk/automation/interfaces.h"

// The runs of members that several interfaces have.

namespace gk::sdk {

using Members = std::vector<Member>;

inline constexpr DispId kDefaultMember = 0;
inline constexpr DispId kEnumeratorMember = -4;

inline Members Join(std::initializer_list<Members> runs) {
    Members members;
    for (const Members& run : runs) {
        members.insert(members.end(), run.begin(), run.end());
    }
    return members;
}

inline Members AllButLast(Members members) {
    members.pop_back();
    return members;
}

template <class T>
Members PageMembers() {
    return {
        {kDefaultMember, "Item", Get<&T::get_Item>},
        {kEnumeratorMember, "_NewEnum", Get<&T::get_NewEnum>},
        {1, "Count", Get<&T::get_Count>},
        {2, "ErrorCode", Get<&T::get_ErrorCode>},
        {3, "ErrorDescription", Get<&T::get_ErrorDescription>},
    };
}

template <class T>
Members QueryMembers(DispId first) {
    return {
        {first, "SearchType", Property<&T::get_SearchType, &T::put_SearchType>},
        {first + 1, "SearchKeyword", Property<&T::get_SearchKeyword, &T::put_SearchKeyword>},
        {first + 2, "SortKey", Property<&T::get_SortKey, &T::put_SortKey>},
        {first + 3, "SortType", Property<&T::get_SortType, &T::put_SortType>},
        {first + 4, "ListType", Property<&T::get_ListType, &T::put_ListType>},
    };
}

template <class T>
Members CountMembers(DispId first) {
    return {
        {first, "ResultTotalCount", Get<&T::get_ResultTotalCount>},
        {first + 1, "ResultFailCount", Get<&T::get_ResultFailCount>},
    };
}

}  // namespace gk::sdk
