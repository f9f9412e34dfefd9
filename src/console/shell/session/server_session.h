#pragma once

#include <vector>

#include <QObject>

#include "console/shell/session/card_number.h"
#include "protocol/access_rights.h"
#include "protocol/privilege_records.h"
#include "ui/client/client_session.h"

namespace gk::console {

class CErrorReporter;
struct LocalSettings;

struct PrivilegeEntry {
    std::int32_t id = 0;
    QString name;
};

/// The link to the server, the operator who has logged in over it, and what the screens need to know of the server's
/// options. The same `Portiva` object serves every log-in, so child objects may be kept across a reconnect.
class CServerSession final : public QObject, private ui::CClientSession {
    Q_OBJECT

public:
    CServerSession(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages, CErrorReporter& errors);

    using CClientSession::Connection;
    using CClientSession::Home;
    using CClientSession::Portiva;

    /// For logging in.
    ui::CClientSession& Link() { return *this; }

    bool IsLoggedIn() const { return m_loggedIn; }

    /// Takes up the operator whom `CheckAdmin` has accepted: reads his rights and the list of privileges.
    ResultCode LoadLoginPrivileges();
    void Disconnect();

    std::int32_t LoginPrivilegeId() const { return m_loginPrivilege.privid; }
    /// Whether the operator who has logged in is this user.
    bool IsOperator(const QString& userId) const { return m_loggedIn && Connection().userId == userId.toStdString(); }
    /// Whether the server lets him change the factors of this user and have terminals store him. Whoever may can pass
    /// as that user, so of an operator only a manager and the operator himself may.
    bool MayChangeFactorsOf(const QString& userId, std::int32_t privilege) const {
        return !IsOperatorPrivilege(privilege) || IsSuperManager() || IsOperator(userId);
    }
    bool IsSuperManager() const { return LoginPrivilegeId() == kAdminPrivilege; }

    /// What the operator's masks say. The super manager is no exception here; screens use `CheckPrivilege`.
    bool HasPrivilege(Area area, Right right) const { return HasRight(m_loginPrivilege, area, right); }

    /// The privileges that operators have defined, in the server's order.
    const std::vector<PrivilegeEntry>& Privileges() const { return m_privileges; }

    /// A failure is reported and leaves the list empty.
    bool LoadPrivilegeList();

    /// The name of a built-in privilege or of one in the list; else empty.
    QString GetPrivilegeText(std::int32_t privilege) const;

    using CClientSession::UserIdLength;
    int FingerCount() const { return m_options.fingercnt; }
    CardType CardTypeInUse() const { return static_cast<CardType>(m_options.userf); }

    /// Both make the options those of the session, and have the link enciphered as they say.
    ResultCode LoadSystemOptions();
    ResultCode StoreSystemOptions(const GKDB_SERVEROPTION& options);

    /// As they were last loaded.
    const GKDB_SERVEROPTION& SystemOptions() const { return m_options; }

    /// Applies the connection's time-out, and writes its settings together with these.
    void SaveSettings(const LocalSettings& settings);

    /// Whether the server's address names this computer, so that a path chosen here means something to it.
    bool IsLocalServer();

signals:
    /// An operator has logged in or out.
    void LoginChanged();
    void OptionsChanged();

private:
    CErrorReporter& m_errors;
    bool m_loggedIn = false;
    GKDB_PRIVINFO m_loginPrivilege;
    std::vector<PrivilegeEntry> m_privileges;
    GKDB_SERVEROPTION m_options;
};

}  // namespace gk::console
