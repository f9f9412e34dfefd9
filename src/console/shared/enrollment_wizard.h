#pragma once

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// A wizard that registers one record after another. Create takes the five steps below in their order, and returns to
/// the first page. A step that answers false has told the operator why, and leaves his input as it is.
class CEnrollmentWizard : public ui::CWizardSheet {
protected:
    CEnrollmentWizard(const Context& context, const QString& title, const QIcon& icon, QWidget* parent);

    virtual bool Validate() = 0;
    virtual bool Register() = 0;
    /// Gives the new record its users or terminals. It stays registered whatever becomes of that.
    virtual void RunLinkJobs() = 0;
    /// Tells the view, by a signal of the wizard.
    virtual void Announce() = 0;
    /// Empties the pages for the next record.
    virtual void Reset() = 0;

    /// Also makes the wizard large enough for every page, so that it keeps its size from one to the next.
    void AddPages(std::initializer_list<ui::CWizardPage*> pages);
    /// Unless the job has no items.
    void RunJob(const BatchJob& job);

    const Context& m_context;

private:
    bool OnCreateEntry() final;
};

}  // namespace gk::console
