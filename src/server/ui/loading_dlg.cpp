#include "server/ui/loading_dlg.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include "ui/banner.h"

namespace gk::server {
namespace {

constexpr int kBarWidth = 334;

}  // namespace

CLoadingDlg::CLoadingDlg(CEdition edition)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_users(new QProgressBar),
      m_terminals(new QProgressBar) {
    auto* content = new QVBoxLayout;
    const auto addBar = [content](const QString& caption, QProgressBar* bar) {
        auto* label = new QLabel(caption);
        label->setBuddy(bar);
        bar->setMinimumWidth(kBarWidth);
        bar->setValue(0);
        content->addWidget(label);
        content->addWidget(bar);
    };
    content->addStretch();
    addBar(tr("Loading user data..."), m_users);
    addBar(tr("Loading terminal data..."), m_terminals);
    content->addStretch();
    ui::LayOutWithBanner(*this, new ui::CBanner(ui::Product::Server, edition), content);
}

void CLoadingDlg::SetProgress(LoadingStage stage, int done, int total) {
    if (stage == LoadingStage::Users) {
        // One step more than there are users, so that the bar fills even when there are none.
        m_users->setMaximum(total + 1);
        m_users->setValue(done < total ? done : total + 1);
    } else {
        m_terminals->setMaximum(total);
        m_terminals->setValue(done);
    }
}

void CLoadingDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) windowHandle()->startSystemMove();
}

}  // namespace gk::server
