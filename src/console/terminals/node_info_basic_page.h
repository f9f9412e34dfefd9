#pragma once

#include <QLineEdit>

#include "console/terminals/node_settings_page.h"

namespace gk::console {

/// The terminal's number, name, description and what the server knows of it. Its record is read before the sheet
/// opens, which does not open when it cannot be read.
class CNodeInfoBasicPage final : public CNodeSettingsPage {
    Q_OBJECT

public:
    CNodeInfoBasicPage(const Context& context, CNodeSettingsCopy& copy);

    /// Whether the name is given. If not, the operator has been told.
    bool Validate() override;
    /// Puts the name and the description into the basic record.
    void Commit() override;

protected:
    bool Load() override;

private:
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QLineEdit* m_registered;
    QLineEdit* m_status;
    QLineEdit* m_address;
    QLineEdit* m_firmware;
};

}  // namespace gk::console
