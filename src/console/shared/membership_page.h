#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QLabel>
#include <QPushButton>

#include "console/shared/batch_job_dlg.h"
#include "console/shared/change_list.h"
#include "console/shared/membership_picker.h"
#include "console/shell/context.h"
#include "ui/tree_sheet.h"

namespace gk::console {

/// The words of a membership page.
struct PageTexts {
    QString title;
    QString description;
    QString caption;
    QString countCaption;
    QString changeText;
};

/// The half of `CMembershipPage` that does not depend on the type of the rows.
class CMembershipPageBase : public ui::CPropPage {
    Q_OBJECT

public:
    /// Whether the server refused the list. The page then stays empty, changes nothing and saves nothing.
    bool IsRefused() const { return m_refused; }

    /// Shows the members as the server holds them now, and forgets the edits. A page that was never loaded stays so.
    virtual void Reload() = 0;

signals:
    /// A save's job failed somewhere or was abandoned, and the page is about to reload. A page that depends on this
    /// one's save reloads too.
    void JobFailed();

protected:
    /// Adopts the list.
    CMembershipPageBase(const Context& context, const PageTexts& texts, ui::CReportListCtrl* list);

    /// The operator asks to change the members.
    virtual void Change() = 0;

    void ShowCount();
    void ShowRefusal();

    const Context& m_context;
    ui::CReportListCtrl* m_list;

private:
    QPushButton* m_change;
    QLabel* m_count;
    bool m_refused = false;
};

/// What a membership page lists and how its changes reach the server.
template <class Row>
struct MembershipSetup {
    QString title;
    QString description;
    QString caption;  ///< Above the list.
    QString countCaption = QObject::tr("No.:");
    QString changeText = QObject::tr("&Change...");
    ui::TableLayout<Row> layout;
    int sortColumn = 0;
    /// What tells a changed member from an unchanged one; none where only membership counts.
    typename CMembershipSnapshot<Row>::Compared compared;
    /// The members as the server holds them, in any order. Nothing after a failure, which has been reported.
    std::function<std::optional<std::vector<Row>>()> load;
    /// Optional, before the picker opens. False has told the operator why.
    std::function<bool()> mayChange;
    PickerSetup<Row> picker;
    /// Sends a change list, which is never empty.
    std::function<BatchJob(const ChangeList<Row>&)> job;
};

/// The members of one record: users of a terminal or of a group, terminals of a user, a privilege's scope. The operator
/// edits them in a picker, which asks the server nothing; the save sends what differs from the members as the page
/// last loaded or saved them, as one batch job. After a job that failed anywhere or was abandoned the page loads
/// the members again, so that it shows what the server holds.
template <class Row>
class CMembershipPage : public CMembershipPageBase {
public:
    CMembershipPage(const Context& context, MembershipSetup<Row> setup)
        : CMembershipPageBase(context,
                              {.title = setup.title,
                               .description = setup.description,
                               .caption = setup.caption,
                               .countCaption = setup.countCaption,
                               .changeText = setup.changeText},
                              new ui::CReportList<Row>(setup.layout)),
          m_setup(std::move(setup)),
          m_snapshot(m_setup.compared) {
        List().SortColumn(m_setup.sortColumn);
    }

    /// In the order of the list.
    std::vector<Row> Rows() const { return {Model().Rows().begin(), Model().Rows().end()}; }

    /// The members as last loaded or saved.
    const CMembershipSnapshot<Row>& Snapshot() const { return m_snapshot; }

    ChangeList<Row> Changes() const { return m_snapshot.Compare(Model().Rows()); }

    void Reload() override {
        if (IsLoaded()) Fill();
    }

protected:
    ui::CReportList<Row>& List() const { return static_cast<ui::CReportList<Row>&>(*m_list); }
    ui::CTableModel<Row>& Model() const { return List().Model(); }

    /// A refusal leaves the page idle, so the rest of the sheet can still be used.
    bool Load() override {
        Fill();
        return true;
    }

    /// False when the job was abandoned. A refused page has nothing to save.
    bool Save() override {
        const ChangeList<Row> changes = Changes();
        if (changes.IsEmpty()) return true;

        const std::optional<BatchCounts> counts = CBatchJobDlg::Run(m_context, m_setup.job(changes), this);
        if (counts && counts->fail == 0) {
            m_snapshot.Take(Model().Rows());
        } else {
            emit JobFailed();
            Fill();
        }
        return counts.has_value();
    }

    void Change() override {
        if (m_setup.mayChange && !m_setup.mayChange()) return;
        std::optional<std::vector<Row>> chosen = CMembershipPicker<Row>::Pick(m_setup.picker, Rows(), this);
        if (!chosen) return;
        Model().Assign(std::move(*chosen));
        ShowCount();
        emit Changed();
    }

private:
    void Fill() {
        std::optional<std::vector<Row>> rows = m_setup.load();
        if (!rows) {
            Model().Clear();
            ShowRefusal();
        } else {
            Model().Assign(std::move(*rows));
        }
        m_snapshot.Take(Model().Rows());
        ShowCount();
    }

    MembershipSetup<Row> m_setup;
    CMembershipSnapshot<Row> m_snapshot;
};

}  // namespace gk::console
