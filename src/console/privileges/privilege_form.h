#pragma once

#include <QLineEdit>

#include "console/shell/forms/fields.h"
#include "console/shell/forms/rights_form.h"
#include "ui/message_boxes.h"

namespace gk::console {

/// A privilege's number, which the server gives, its name and its rights.
class CPrivilegeForm final : public QWidget {
    Q_OBJECT

public:
    /// `rules` is `Privilege` or `PrivilegeSheet`, as the boxes are worded where the form is shown.
    explicit CPrivilegeForm(RightsRules rules);

    std::int32_t Privilege() const { return m_id->text().toInt(); }
    QString Name() const { return m_name->text(); }

    /// Its system mask is not shown.
    void Show(const GKDB_PRIVINFO& privilege);
    /// The number, the name and every mask but the system's.
    void StoreIn(GKDB_PRIVINFO& privilege) const;

    /// Whether it has a name. If not, the operator has been told.
    bool Validate(ui::CMessageBoxes& messages);
    void FocusName() { m_name->setFocus(); }

signals:
    /// The operator has changed the name or clicked a right.
    void Edited();

private:
    QLineEdit* m_id;
    CNameEdit* m_name;
    CRightsForm* m_rights;
};

}  // namespace gk::console
