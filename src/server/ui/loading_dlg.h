#pragma once

#include <QDialog>
#include <QProgressBar>

#include "protocol/edition.h"
#include "server/observer.h"

namespace gk::server {

/// Shows how far the users and the terminals have been loaded. It has no frame, stays on top, and can be dragged by
/// any point.
class CLoadingDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CLoadingDlg(CEdition edition);

    void SetProgress(LoadingStage stage, int done, int total);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QProgressBar* m_users;
    QProgressBar* m_terminals;
};

}  // namespace gk::server
