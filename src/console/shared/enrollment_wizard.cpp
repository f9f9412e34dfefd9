#include "console/shared/enrollment_wizard.h"

#include <algorithm>

#include "console/shared/batch_job_dlg.h"
#include "console/shell/session/reconnect_queue.h"

namespace gk::console {

CEnrollmentWizard::CEnrollmentWizard(const Context& context, const QString& title, const QIcon& icon, QWidget* parent)
    : CWizardSheet(Kind::Repeating, title, icon, parent), m_context(context) {}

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
