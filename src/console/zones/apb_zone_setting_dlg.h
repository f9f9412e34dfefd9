#pragma once

#include <QDialog>

#include "console/shell/lists/node_list.h"
#include "console/zones/apb_zone_select_dlg.h"
#include "ui/report_list.h"

namespace gk::console {

/// "Anti - Pass - Back Zone Setting": the entry and exit zone of each connected terminal that can take part. Zones
/// picked here stay in the list until Apply checks the whole set and sends every listed terminal.
class CApbZoneSettingDlg final : public QDialog {
    Q_OBJECT

public:
    struct Row {
        NodeRow node;
        QString result;
    };

    CApbZoneSettingDlg(const Context& context, QWidget* parent);

private:
    void OnSettingZone();
    void OnSetZone(CApbZoneSelectDlg::Side side);
    void OnApply();
    /// Writes the zones that a terminal took into the terminal view's row.
    void ShowInTerminalView(const NodeRow& node) const;

    const Context& m_context;
    ui::CReportList<Row>* m_list;
};

}  // namespace gk::console
