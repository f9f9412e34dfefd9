#pragma once

#include <QDialog>
#include <QLineEdit>

#include "protocol/edition.h"
#include "ui/client/connection_settings.h"
#include "ui/message_boxes.h"

namespace gk::ui {

/// Asks for the server's address and port and for the time-out.
class CServerSettingsDlg final : public QDialog {
    Q_OBJECT

public:
    /// OK writes into `settings`.
    CServerSettingsDlg(ConnectionSettings& settings, Product product, CEdition edition, CMessageBoxes& messages,
                       QWidget* parent = nullptr);

    void accept() override;

private:
    ConnectionSettings& m_settings;
    CMessageBoxes& m_messages;
    QLineEdit* m_address;
    QLineEdit* m_port;
    QLineEdit* m_timeout;
};

}  // namespace gk::ui
