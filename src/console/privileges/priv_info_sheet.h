#pragma once

#include "console/shell/context.h"
#include "ui/tree_sheet.h"

namespace gk::console {

class CPrivInfoBasicPage;
class CMembershipPageBase;

/// The properties of one privilege of the operators' own: its name and rights, and the terminals and users of its
/// scope. It does not open when the privilege cannot be read.
class CPrivInfoSheet final : public ui::CTreeSheet {
    Q_OBJECT

public:
    CPrivInfoSheet(const Context& context, std::int32_t privilege, QWidget* parent);

signals:
    /// After an OK or Apply that has saved anything.
    void PrivilegeSaved();

protected:
    /// OK sends every page whatever became of the others. Apply sends the scope's terminals only after the name and
    /// rights have been stored, and its users in any case unless the terminals' job was abandoned.
    bool SaveAllPages(SaveReason reason) override;

private:
    CPrivInfoBasicPage* m_basicPage;
    CMembershipPageBase* m_nodePage;
    CMembershipPageBase* m_userPage;
};

}  // namespace gk::console
