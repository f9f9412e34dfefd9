#pragma once

#include "console/shared/list_view.h"

namespace gk::console {

struct GroupRow {
    std::int32_t id = 0;
    QString name;
    QString description;
};

/// Every group. The wizard and the sheet keep its rows up to date, so that it is not loaded again for them.
class CGroupInfoView final : public CListView<GroupRow> {
    Q_OBJECT

public:
    explicit CGroupInfoView(const Context& context);

    ViewOperations Operations() override;

protected:
    void Load() override;

private:
    void Enroll();
    void ShowProperties(std::int32_t group);
    void Delete(const QVariantList& ids);
    void ShowGroup(const GroupRow& group);
};

}  // namespace gk::console
