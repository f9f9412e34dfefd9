#pragma once

#include <vector>

#include <QCheckBox>

#include "protocol/privilege_records.h"

namespace gk::console {

/// Which captions the boxes have, and what a click on each also does. A privilege's own sheet words a few of its
/// captions differently from the wizard that registers one; its rules are the same.
enum class RightsRules { PowerUser, Privilege, PrivilegeSheet };

struct RightBox;

/// A box for each right of a privilege. A click also ticks the rights that the clicked one needs, and cannot take away
/// one that is still needed. Masks that are set are shown as they are.
class CRightsForm final : public QWidget {
    Q_OBJECT

public:
    explicit CRightsForm(RightsRules rules, QWidget* parent = nullptr);

    void Show(const GKDB_PRIVINFO& privilege);

    /// Writes every mask but the system's, from the boxes alone.
    void StoreIn(GKDB_PRIVINFO& privilege) const;

signals:
    /// The operator has clicked a box, which may have ticked others.
    void Clicked();

private:
    void OnPrivilegeClicked(std::size_t clicked);

    const RightBox* m_rules;
    std::vector<QCheckBox*> m_boxes;
};

}  // namespace gk::console
