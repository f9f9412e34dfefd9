#include "console/zones/zone_edits.h"

#include <QObject>

#include "ui/edits.h"
#include "ui/forms.h"

namespace gk::console {

CZoneEdits::CZoneEdits(QFormLayout& form, int idLength)
    : m_id(new ui::CFilteredEdit(ui::Characters::Digits, idLength > 0 ? idLength : ui::CTextFilter::kNoLimit)),
      m_name(new ui::CFilteredEdit(ui::Characters::Any, kNameBytes)) {
    m_name->setMaxLength(kNameLength);
    form.addRow(QObject::tr("Zone ID:"), m_id);
    form.addRow(QObject::tr("Zone Name:"), m_name);
}

bool CZoneEdits::AreFilled(ui::CMessageBoxes& messages) const {
    for (const auto& [edit, complaint] : {std::pair{m_id, QObject::tr("Please enter zone id.")},
                                          std::pair{m_name, QObject::tr("Please enter zone name.")}}) {
        if (edit->text().isEmpty()) {
            messages.Warn(complaint);
            ui::FocusAndSelect(*edit);
            return false;
        }
    }
    return true;
}

void CZoneEdits::Show(const QString& id, const QString& name) {
    m_id->setText(id);
    m_name->setText(name);
}

}  // namespace gk::console
