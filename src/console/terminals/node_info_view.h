#pragma once

#include "console/shared/list_view.h"
#include "console/shell/lists/node_list.h"

namespace gk::console {

/// Every terminal that the operator may see. While it is on show, live events keep the statuses up to date.
class CNodeInfoView final : public CListView<NodeRow> {
    Q_OBJECT

public:
    explicit CNodeInfoView(const Context& context);

    void ReloadRow(const QVariant& id) override { UpdateNodeRow(id.toInt()); }
    ViewOperations Operations() override;

protected:
    void Load() override;
    std::vector<MenuItem> SelectionMenu() override;
    bool TakesDeleteKey() const override;

private:
    /// Nothing when the terminal is not listed or could not be read.
    std::optional<NodeRow> UpdateNodeRow(NodeId node);
    /// Adds or rewrites a row. It keeps the zones that it had, which a single terminal's record does not tell.
    void PutRow(NodeRow row);
    std::vector<MenuItem> ConnectedMenu(const NodeRow& terminal) const;
    void Enroll();
    /// The terminal stays fixed while the sheet is open, whatever live events do to the rows.
    void ShowProperties(NodeId node);
    void Delete(const QVariantList& ids);

    bool m_errorBoxOpen = false;
};

}  // namespace gk::console
