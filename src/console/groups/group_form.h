#pragma once

#include <QLabel>
#include <QLineEdit>

#include "console/shell/forms/fields.h"
#include "ui/message_boxes.h"

namespace gk::console {

/// A group's number, name and description, for a new group or a stored one.
class CGroupForm final : public QWidget {
    Q_OBJECT

public:
    CGroupForm();

    std::int32_t Group() const { return m_id->text().toInt(); }
    QString Name() const { return m_name->text(); }
    QString Description() const { return m_description->text(); }

    /// A stored group, whose number cannot be changed.
    void Show(std::int32_t group, const QString& name, const QString& description);
    /// Empties the form for a new group.
    void Clear();

    /// Whether a number and a name are there. If not, the operator has been told.
    bool Validate(ui::CMessageBoxes& messages);
    void FocusId();

signals:
    /// The operator has changed the name or the description.
    void Edited();

private:
    void LimitId();

    QLabel* m_idLabel;
    ui::CFilteredEdit* m_id;
    CNameEdit* m_name;
    CNameEdit* m_description;
};

}  // namespace gk::console
