#pragma once

#include <QFormLayout>
#include <QLineEdit>

#include "console/shell/context.h"
#include "protocol/zone_records.h"

namespace gk::console {

/// The zone ID and name boxes that the zone list and "Add Zone" share, and the checks before a zone is sent.
class CZoneEdits {
public:
    static constexpr int kNameLength = 20;
    /// What the zone's record holds of the name, which may be less than its letters.
    static constexpr int kNameBytes = decltype(GKDB_ZONEINFO::zonename)::kMaxLength;

    /// Adds both boxes to the form. `idLength` 0 leaves the ID box unlimited.
    CZoneEdits(QFormLayout& form, int idLength);

    QLineEdit& Id() const { return *m_id; }
    QLineEdit& Name() const { return *m_name; }

    /// The typed number; 0 when there is none or it is too long for one.
    std::int32_t ZoneId() const { return m_id->text().toInt(); }

    /// Tells the operator which box is empty, if one is.
    bool AreFilled(ui::CMessageBoxes& messages) const;

    void Show(const QString& id, const QString& name);

private:
    QLineEdit* m_id;
    QLineEdit* m_name;
};

}  // namespace gk::console
