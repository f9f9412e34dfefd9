#pragma once

#include <QDialog>

#include "console/zones/zone_rows.h"
#include "ui/report_list.h"

namespace gk::console {

/// "Select Zone": picks the entry or the exit zone for terminals, or "Init value" for none.
class CApbZoneSelectDlg final : public QDialog {
    Q_OBJECT

public:
    enum class Side { Entry, Exit };

    CApbZoneSelectDlg(const Context& context, Side side, QWidget* parent);

    /// After `Accepted`: 0 when no row was chosen.
    std::int32_t ZoneId() const { return m_zoneId; }

private:
    void OnSelect();

    ui::CReportList<ZoneRow>* m_list;
    std::int32_t m_zoneId = 0;
};

}  // namespace gk::console
