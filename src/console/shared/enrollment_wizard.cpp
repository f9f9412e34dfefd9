#include "console/shared/enrollment_wizard.h"

#include <algorithm>

#include "console/shared/batch_job_dlg.h"
#include "console/shell/session/reconnect_queue.h"

namespace gk::console {
namespace {

/// What the caption strip needs beside its text, for its margins and its picture.
constexpr int kCaptionMargins = 130;
/// Enough for two lists of some rows each.
constexpr int kHeightInLines = 38;

}  // namespace

CEnrollmentWizard::CEnrollmentWizard(const Context& context, const QString& title, const QIcon& icon, QWidget* parent)
    : CWizardSheet(Kind::Repeating, title, icon, parent), m_context(context) {}

void CEnrollmentWizard::AddPages(std::initializer_list<ui::CWizardPage*> pages) {
    // The strip has room for two lines, and cuts off whatever wraps beyond them.
    int textWidth = 0;
    for (ui::CWizardPage* page : pages) {
        AddPage(page);
        textWidth = std::max(textWidth, fontMetrics().size(0, page->subTitle()).width());
    }
    setMinimumSize(textWidth + kCaptionMargins, kHeightInLines * fontMetrics().lineSpacing());
}

void CEnrollmentWizard::RunJob(const BatchJob& job) {
    const bool hasItems = std::ranges::any_of(job.phases, [](const BatchPhase& phase) { return !phase.items.empty(); });
    if (hasItems) CBatchJobDlg::Run(m_context, job, this);
}

bool CEnrollmentWizard::OnCreateEntry() {
    const auto hold = m_context.reconnects.Hold();
    if (!Validate() || !Register()) return false;
    RunLinkJobs();
    Announce();
    Reset();
    return true;
}

}  // namespace gk::console
