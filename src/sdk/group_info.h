#pragma once

#include "protocol/group_records.h"
#include "sdk/collection.h"
#include "sdk/row.h"

namespace gk::sdk {

class GK_EXPORT CGroupList : public CNumberedRow {
public:
    using CNumberedRow::CNumberedRow;

    std::int32_t get_GroupID() const { return Number(Column::ID); }
    std::string get_GroupName() const { return Text(Column::Name); }
    std::string get_Description() const { return Text(Column::Description); }
};

/// The user groups: one current record, a query and a page of rows.
template <class Engine>
class CBasicGroupInfo : public CCollection<GKDB_GROUPQUERY, CGroupList> {
public:
    explicit CBasicGroupInfo(std::weak_ptr<Engine> engine) : m_engine(std::move(engine)) {}

    std::int32_t get_GroupCount();

    /// Fetches up to `count` rows from position `index`, which counts from 0.
    ResultCode GetGroupList(std::int32_t index, std::int32_t count);

    std::int32_t get_GroupID() const { return m_group.groupid; }
    void put_GroupID(std::int32_t group) { m_group.groupid = group; }
    std::string get_GroupName() const { return m_group.groupname.String(); }
    void put_GroupName(TextArgument name) { name.StoreIn(m_group.groupname); }
    std::string get_Description() const { return m_group.description.String(); }
    void put_Description(TextArgument description) { description.StoreIn(m_group.description); }

    /// A failure leaves the current record as it was.
    ResultCode GetGroupInfo(std::int32_t group);
    ResultCode RegisterGroupInfo();
    ResultCode UpdateGroupInfo(std::int32_t oldGroup);

    /// Without `force`, a group that has users stays; with it they are left without a group.
    ResultCode DeleteGroupInfo(std::int32_t group, bool force = false);

private:
    std::weak_ptr<Engine> m_engine;
    GKDB_GROUPINFO m_group;
};

extern template class GK_EXPORT CBasicGroupInfo<CSdkRequestEngine>;

class GK_EXPORT CGroupInfo final : public CBasicGroupInfo<CSdkRequestEngine> {
public:
    using CBasicGroupInfo::CBasicGroupInfo;

    const TypeInfo& GetTypeInfo() const override;
};

}  // namespace gk::sdk
