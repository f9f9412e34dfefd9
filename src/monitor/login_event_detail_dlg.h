#pragma once

#include <QDialog>

#include "monitor/real_event_view.h"
#include "sdk/portiva.h"

class QGroupBox;

namespace gk::monitor {

/// An access, with its user and its terminal as the server has them now.
class CLoginEventDetailDlg final : public QDialog {
    Q_OBJECT

public:
    /// Asks the server and shows the dialog. Shows nothing when the user or the terminal cannot be read.
    static void Show(sdk::CPortiva& portiva, CEdition edition, const AccessEvent& event, QWidget* parent);

private:
    CLoginEventDetailDlg(QGroupBox* user, QGroupBox* node, QGroupBox* outcome, QWidget* parent);

    static QGroupBox* Describe(const sdk::CUserInfo& user, CEdition edition);
    static QGroupBox* Describe(const sdk::CNodeInfo& node, CEdition edition);
    static QGroupBox* Describe(const AccessEvent& event, CEdition edition);
};

}  // namespace gk::monitor
