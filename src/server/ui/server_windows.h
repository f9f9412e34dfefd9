#pragma once

#include <optional>

#include <QStringList>

#include "server/observer.h"
#include "server/ui/loading_dlg.h"
#include "server/ui/main_frame.h"

namespace gk::server {

/// Everything that the server shows. It takes the service's reports on any thread and acts on them in the event loop,
/// so the service never waits for a window.
class CServerWindows final : public CServerObserver {
public:
    CServerWindows(const CHome& home, CEdition edition, ui::CMessageBoxes& messages);

    CMainFrame& Frame() { return m_frame; }

    /// For when the service has ended. If it could not start, says why and waits until the user has read it.
    void Close();

    void OnLoadingBegun(const ServerSettings& settings) override;
    void OnLoadingProgress(LoadingStage stage, int done, int total) override;
    void OnLoadingEnded() override;
    void OnServiceStarted(const Services& services) override;
    void OnNotice(Notice notice, const std::string& detail) override;

private:
    void ReportUsersNotLoaded();

    ui::CMessageBoxes& m_messages;
    CMainFrame m_frame;
    std::optional<CLoadingDlg> m_loading;
    QStringList m_usersNotLoaded;  // Those of one loading share a box.
    std::optional<ui::MessageBoxContent> m_failure;
};

}  // namespace gk::server
