#pragma once

#include <optional>

#include <QLineEdit>

#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// The number, name and description of a new terminal.
class CNodeWizardBasicPage final : public ui::CWizardPage {
    Q_OBJECT

public:
    explicit CNodeWizardBasicPage(const Context& context);

    /// Empties the page. A number that is given cannot be changed.
    void Reset(std::optional<NodeId> given);

    NodeId Node() const { return m_id->text().toInt(); }
    QString Name() const { return m_name->text(); }
    QString Description() const { return m_description->text(); }

    /// Whether the terminal can be registered. If not, the operator has been told.
    bool ValidateInput();
    void FocusId();

signals:
    /// The number has been accepted, for choosing the terminal's users or for registering it. Its model decides
    /// which users the terminal can take.
    void Accepted(gk::CTerminalModel model);

protected:
    void OnSetActive() override;
    bool OnWizardNext() override;

private:
    /// Checks the fields and that the number is free, and gives what the server knows under it. `failure` is the text
    /// for when it cannot be asked.
    std::optional<NodeRow> CheckFree(const QString& failure);
    void LimitId();

    const Context& m_context;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_description;
};

}  // namespace gk::console
