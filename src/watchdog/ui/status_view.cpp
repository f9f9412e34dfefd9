#include "watchdog/ui/status_view.h"

#include <QFormLayout>

namespace gk::watchdog {
namespace {

constexpr int kRowLength = 130;
constexpr int kMaxRows = 21;

}  // namespace

CGKSvrChkView::CGKSvrChkView(QWidget* parent) : QWidget(parent), m_replyCount(new QLabel("-")), m_log(new QListWidget) {
    auto* form = new QFormLayout(this);
    form->addRow(tr("Server replies:"), m_replyCount);
    form->addRow(m_log);
}

void CGKSvrChkView::AddLogLine(const QString& line) {
    for (qsizetype start = 0; start < line.size(); start += kRowLength) {
        if (m_log->count() >= kMaxRows) m_log->clear();
        m_log->addItem(line.mid(start, kRowLength));
    }
    m_log->scrollToBottom();
}

}  // namespace gk::watchdog
