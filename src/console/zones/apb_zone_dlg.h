#pragma once

#include <memory>

#include <QDialog>

#include "console/zones/zone_edits.h"
#include "console/zones/zone_rows.h"
#include "ui/report_list.h"

namespace gk::console {

/// "Anti Pass Back Zone": the server's zones, which the operator registers, renames and deletes. Each change goes to
/// the server at once.
class CApbZoneDlg final : public QDialog {
    Q_OBJECT

public:
    CApbZoneDlg(const Context& context, QWidget* parent);

private:
    void OnRegister();
    void OnModify();
    void OnDelete();
    void OnClickZoneList();

    const Context& m_context;
    ui::CReportList<ZoneRow>* m_list;
    std::unique_ptr<CZoneEdits> m_edits;
};

}  // namespace gk::console
