#pragma once

#include <memory>

#include "protocol/edition.h"
#include "sdk/portiva.h"
#include "ui/client/connection_settings.h"
#include "ui/client/hand_over.h"
#include "ui/client/qt_host.h"
#include "ui/message_boxes.h"

namespace gk::ui {

/// A program's link with the server, and what its screens need beside that. For the window thread only: a call to the
/// server blocks that thread, and no window event is handled meanwhile.
class CClientSession {
public:
    CClientSession(Product product, const CHome& home, const CSettings& settings, CMessageBoxes& messages);

    Product GetProduct() const { return m_product; }
    const CHome& Home() const { return m_home; }
    CEdition Edition() const { return m_edition; }
    CMessageBoxes& Messages() const { return m_messages; }
    sdk::CPortiva& Portiva() const { return *m_portiva; }

    /// Changes apply from the next `Connect`.
    ConnectionSettings& Connection() { return m_connection; }
    const ConnectionSettings& Connection() const { return m_connection; }

    /// Ends any earlier connection, opens a new one and reads the server's options.
    ResultCode Connect();

    /// Whether this outcome of `Connect` means an open connection to a server that has no manager yet.
    static bool IsFirstRun(ResultCode code);

    /// Fills the option properties of `Portiva`, and from then on enciphers as the server wants it.
    ResultCode ReadOptions();

    /// As last read.
    int UserIdLength() const { return m_userIdLength; }

    /// A wrong password or finger is not an error: ask `IsLoggedIn` afterwards.
    ResultCode CheckAdmin(const Credentials& credentials, CredentialKind kind);
    bool IsLoggedIn() const { return m_portiva->get_AdminLogin() != 0; }

    /// Writes the values into the home's settings, and tells the operator when that fails.
    void Save(const CSettings& values) const;

private:
    Product m_product;
    CHome m_home;
    CEdition m_edition;
    CMessageBoxes& m_messages;
    ConnectionSettings m_connection;
    int m_userIdLength = 4;
    bool m_knowsOptions = false;
    CQtHost m_host;
    std::shared_ptr<sdk::CPortiva> m_portiva;
};

}  // namespace gk::ui
