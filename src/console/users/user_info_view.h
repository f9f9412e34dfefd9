#pragma once

#include "console/shared/list_view.h"
#include "console/shared/search_dlg.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

struct UserRecord;

class CUserSearchDlg final : public CSearchDlg {
    Q_OBJECT

public:
    CUserSearchDlg(const Context& context, QWidget* parent)
        : CSearchDlg(context, ViewId::Users, tr("User Search"), parent) {}
};

/// The users whom the search selects, among those of the operator's privilege.
class CUserInfoView final : public CListView<UserRow> {
    Q_OBJECT

public:
    explicit CUserInfoView(const Context& context);

    void Clear() override;
    int TotalCount() const override { return m_loader.TotalCount(); }
    ViewOperations Operations() override;

protected:
    void Load() override;
    std::vector<MenuItem> SelectionMenu() override;

private:
    void Find();
    void Enroll();
    void Delete(const QVariantList& ids);
    void ShowProperties(const QString& userId);
    /// Adds or rewrites his row, and selects it.
    void ShowUser(const UserRecord& user);

    CUserListLoader m_loader;
    std::uint64_t m_fill = 0;  ///< Counts the fills of the list, so that a fill knows when a later one has begun.
};

}  // namespace gk::console
