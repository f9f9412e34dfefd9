#pragma once

#include <vector>

#include <QCheckBox>

#include "protocol/privilege_records.h"

namespace gk::console {

/// A box for each right of a privilege. A click also ticks the rights that the clicked one needs, and cannot take away
/// one that is still needed. Masks that are set are shown as they are.
class CRightsForm final : public QWidget {
    Q_OBJECT

public:
    explicit CRightsForm(QWidget* parent = nullptr);

    void Show(const GKDB_PRIVINFO& privilege);

    /// Writes every mask but the system's, from the boxes alone.
    void StoreIn(GKDB_PRIVINFO& privilege) const;

private:
    void OnPrivilegeClicked(std::size_t clicked);

    std::vector<QCheckBox*> m_boxes;
};

}  // namespace gk::console
