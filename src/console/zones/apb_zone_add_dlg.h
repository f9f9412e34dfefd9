#pragma once

#include <memory>

#include <QDialog>

#include "console/zones/zone_edits.h"
#include "console/zones/zone_rows.h"

namespace gk::console {

/// "Add Zone": registers one zone at the server, and stays open for correction when the server refuses it.
class CApbZoneAddDlg final : public QDialog {
    Q_OBJECT

public:
    CApbZoneAddDlg(const Context& context, QWidget* parent);

    /// After `Accepted`: the zone, with its ID as typed.
    const ZoneRow& Registered() const { return m_registered; }

    void accept() override;

private:
    static constexpr int kIdLength = 5;

    const Context& m_context;
    std::unique_ptr<CZoneEdits> m_edits;
    ZoneRow m_registered;
};

}  // namespace gk::console
