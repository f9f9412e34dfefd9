#pragma once

#include "console/users/user_node_pages.h"
#include "console/users/user_record.h"
#include "ui/tree_sheet.h"

namespace gk::console {

class CUserInfoBasicPage;

/// The properties of one user. It does not open when he cannot be read.
class CUserInfoSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    CUserInfoSheet(const Context& context, const QString& userId, QWidget* parent);

signals:
    /// At each OK or Apply that has changed his record.
    void UserSaved(const gk::console::UserRecord& user);

protected:
    /// OK goes on with the terminals after a failed save of the record, Apply stops there.
    bool SaveAllPages(SaveReason reason) override;

private:
    CUserInfoBasicPage* m_basicPage;
    UserNodePages m_nodes;
};

}  // namespace gk::console
