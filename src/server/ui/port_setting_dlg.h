#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>
#include <QLineEdit>

#include "platform/home.h"
#include "ui/message_boxes.h"

namespace gk::server {

struct Ports {
    std::int32_t console = 0;
    std::int32_t terminal = 0;

    bool operator==(const Ports&) const = default;
};

/// Shows the server's address and changes its two ports in the settings file. It is accepted only when it has stored
/// a change, and stores none with which the server could not start.
class CPortSettingDlg final : public QDialog {
    Q_OBJECT

public:
    CPortSettingDlg(const CHome& home, const QString& address, Ports ports, ui::CMessageBoxes& messages);

    Ports StoredPorts() const { return m_ports; }

    void accept() override;

private:
    /// Each says what is wrong when it fails.
    std::optional<Ports> ReadPorts();
    bool Store(Ports ports);

    const CHome& m_home;
    Ports m_ports;
    ui::CMessageBoxes& m_messages;
    QLineEdit* m_consolePort;
    QLineEdit* m_terminalPort;
};

}  // namespace gk::server
