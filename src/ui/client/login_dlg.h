#pragma once

#include <functional>

#include <QDialog>
#include <QTimer>

#include "ui/client/client_session.h"
#include "ui/client/fingerprint_module.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace gk::ui {

class CPasswordEdit;

/// What differs between the log-ins of the console and the monitor.
struct LoginProfile {
    using Report = std::function<void(ResultCode)>;

    /// Asked when the link turns out to be broken. Yes connects again and No gives up.
    QString reconnectQuestion;

    /// Tells of a refusal for which the dialog has no words of its own.
    Report reportRefusal;

    /// Tells that the server refuses this version, after which the dialog gives up. Without it, that is a failed
    /// connection like any other.
    Report reportWrongVersion;

    /// Has the last word on a manager who has proved who he is, and tells him when it is no. Without it, all may enter.
    std::function<bool()> admits;

    /// The console's, given its way of showing a text with a code.
    static LoginProfile ForConsole(const std::function<void(const QString&, ResultCode)>& showError);
};

/// Connects to the server and logs a manager in, by password or else by a finger on the local reader.
///
/// It is accepted when he is logged in, and at once when the server has no manager yet. Either way it has saved the
/// connection settings.
class CLoginDlg final : public QDialog {
    Q_OBJECT

public:
    CLoginDlg(CClientSession& session, CFingerprintModule& fingerprints, LoginProfile profile,
              QWidget* parent = nullptr);

    /// Of the last connection: `kOk`, or a code for which `CClientSession::IsFirstRun` holds, once it is accepted.
    ResultCode ConnectResult() const { return m_connectResult; }

    void accept() override;
    void done(int result) override;

private:
    enum class State { Connecting, Connected, Unreachable };

    static QString StatusText(State state);
    static QString TriedText(const QString& address, const QString& port);
    void LayOut();
    void SetState(State state);
    void StartConnecting();
    void Connect();
    void FitUserId();
    void FocusEmptyField();
    void OnSettings();

    /// Nothing when the operator gave no finger.
    std::optional<ResultCode> CheckAdmin();
    void ReportRefusal(ResultCode code);
    void Finish();

    CClientSession& m_session;
    CFingerprintModule& m_fingerprints;
    LoginProfile m_profile;
    ResultCode m_connectResult = kOk;
    QTimer m_connecting;

    QLabel* m_status;
    QLineEdit* m_userId;
    CPasswordEdit* m_password;
    QDialogButtonBox* m_buttons;
    QPushButton* m_settingsButton;
};

}  // namespace gk::ui
