#include "server/ui/server_windows.h"

#include <QCoreApplication>

#include "ui/desktop.h"
#include "ui/text.h"

namespace gk::server {
namespace {

constexpr qsizetype kMaxUsersNamed = 20;

ui::MessageBoxContent BoxOf(Notice notice, const QString& detail) {
    QString text = QCoreApplication::translate("Notice", NoticeText(notice, "%1").c_str());
    return {.text = text.replace("%1", detail),
            .kind = notice == Notice::AlreadyRunning ? ui::MessageKind::Information : ui::MessageKind::Error};
}

}  // namespace

CServerWindows::CServerWindows(const CHome& home, CEdition edition, ui::CMessageBoxes& messages)
    : m_messages(messages), m_frame(home, edition, messages) {}

void CServerWindows::Close() {
    m_frame.RemoveTrayIcon();
    if (m_failure) m_messages.Show(*m_failure);
}

void CServerWindows::OnLoadingBegun(const ServerSettings& settings) {
    ui::PostToWindows(m_frame, [this, settings] {
        m_frame.SetPorts({.console = settings.consolePort, .terminal = settings.terminalPort});
        m_loading.emplace(settings.edition).show();
    });
}

void CServerWindows::OnLoadingProgress(LoadingStage stage, int done, int total) {
    ui::PostToWindows(m_frame, [this, stage, done, total] {
        if (m_loading) m_loading->SetProgress(stage, done, total);
    });
}

void CServerWindows::OnLoadingEnded() {
    ui::PostToWindows(m_frame, [this] {
        m_loading.reset();
        ReportUsersNotLoaded();
    });
}

void CServerWindows::OnServiceStarted(const Services&) {
    ui::PostToWindows(m_frame, [this] { m_frame.KeepTrayIcon(); });
}

void CServerWindows::OnNotice(Notice notice, const std::string& detail) {
    ui::PostToWindows(m_frame, [this, notice, text = ui::ToQString(detail)] {
        if (notice == Notice::UserNotLoaded) {
            m_usersNotLoaded.append(text);
            if (!m_loading) ReportUsersNotLoaded();
        } else {
            m_failure = BoxOf(notice, text);
        }
    });
}

void CServerWindows::ReportUsersNotLoaded() {
    if (m_usersNotLoaded.isEmpty()) return;
    QStringList named = m_usersNotLoaded.mid(0, kMaxUsersNamed);
    if (named.size() < m_usersNotLoaded.size()) named.append("...");
    m_usersNotLoaded.clear();
    m_messages.Post(BoxOf(Notice::UserNotLoaded, named.join(", ")));
}

}  // namespace gk::server
