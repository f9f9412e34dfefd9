#pragma once

#include <functional>

#include "console/shell/frame/search_settings.h"
#include "ui/report_list_ctrl.h"

namespace gk::console {

struct ExportRequest {
    QString path;
    bool editionFormat = false;  ///< The edition's own record format, not the table.

    // Only for the logs: the days that the search panel shows.
    QDate from;
    QDate to;
};

/// What the commands of the main window do in one view. The command of one that is left empty is disabled there.
///
/// The command has already checked the operator's right, asked its questions and chosen the file. It passes the IDs
/// that were selected when it fired.
struct ViewOperations {
    std::function<void()> search;  ///< Opens the search dialog.
    std::function<void()> enroll;
    std::function<void(const QVariantList& ids)> remove;
    std::function<void(const QVariant& id)> properties;
    std::function<void(const ExportRequest&)> exportList;
};

/// The base of what the main window shows: one list, which the view fills from the server.
///
/// The window follows the list by itself: its counts, and the commands that depend on its selection. The list of the
/// user view must be a `CReportList<UserRow>`, that of the terminal view a `CReportList<NodeRow>`.
class CView : public QWidget {
    Q_OBJECT

public:
    /// Adopts the list and lets it fill the view.
    CView(const Context& context, ui::CReportListCtrl* list);

    ui::CReportListCtrl& List() const { return *m_list; }
    int ListedCount() const { return m_list->model()->rowCount(); }
    QVariantList SelectedIds() const { return m_list->SelectedIds(); }

    /// The selected row that the operator came to last, else the first selected one; null when none is selected.
    QVariant MarkedId() const;

    /// Loads the list anew, unless it is being loaded.
    void Refresh();

    /// The same with other settings, which then stay.
    void Search(const SearchSettings& settings);
    const SearchSettings& CurrentSearch() const { return m_search; }

    bool IsBusy() const { return m_busy; }

    /// Forgets what the last operator saw.
    virtual void Clear();

    /// How many records there are, listed or not.
    virtual int TotalCount() const { return ListedCount(); }

    /// Reads one row from the server again, if the view lists it.
    virtual void ReloadRow(const QVariant& /*id*/) {}

    virtual ViewOperations Operations() { return {}; }

signals:
    /// A load has begun or ended, with whatever outcome.
    void BusyChanged();

protected:
    /// Fills the list as `CurrentSearch` says, and reports its own failures.
    virtual void Load() = 0;

    const Context& m_context;

    /// Everything, at first. A log view puts in its days.
    SearchSettings m_search;

private:
    void SetBusy(bool busy);

    ui::CReportListCtrl* m_list;
    bool m_busy = false;
};

}  // namespace gk::console
