#pragma once

#include "console/shared/list_view.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

/// The privileges that operators have defined, as the console's list of them holds them.
class CPrivInfoView final : public CListView<PrivilegeEntry> {
    Q_OBJECT

public:
    explicit CPrivInfoView(const Context& context);

    ViewOperations Operations() override;

protected:
    void Load() override;
    std::vector<MenuItem> SelectionMenu() override;

private:
    void Enroll();
    void ShowProperties(std::int32_t privilege);
    void Delete(const QVariantList& ids);
};

}  // namespace gk::console
