#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QDialog>
#include <QPushButton>

#include "console/shared/batch_job_dlg.h"
#include "console/shell/context.h"
#include "ui/report_list.h"

namespace gk::console {

/// The half of `CLinkTimezoneEditor` that does not depend on the type of the rows: the timezone choices and Apply.
class CLinkTimezoneEditorBase : public QDialog {
    Q_OBJECT

protected:
    /// Adopts the list.
    CLinkTimezoneEditorBase(const Context& context, const QString& title, const QString& caption,
                            ui::CReportListCtrl* list, QWidget* parent);

    /// "Default(0)" for the link's own code 0, else the code and the timezone's name.
    QString CodeText(std::int32_t code) const;

    /// Loads the timezones again, for names that another console may have changed.
    void LoadTimezones();
    /// The same, and then the code texts to choose from.
    QStringList Choices();
    /// Nothing for a place that is not among the choices.
    std::optional<std::int32_t> CodeOfChoice(int place) const;

    /// Sends the pending changes and forgets them.
    virtual void Apply() = 0;

    const Context& m_context;
    ui::CReportListCtrl* m_list;
    QPushButton* m_apply;

private:
    std::vector<std::int32_t> m_choiceCodes;
};

/// What a link-timezone editor lists and how it sends the codes.
template <class Row>
struct LinkTimezoneSetup {
    QString title;
    QString caption;  ///< Above the list.
    /// The editor adds the timezone column.
    ui::TableLayout<Row> layout;
    std::int32_t Row::*code = nullptr;
    /// The links, in any order. Nothing after a failure, which has been reported.
    std::function<std::optional<std::vector<Row>>()> load;
    /// Sends the changed links, in the order of their last edits, with their new codes.
    std::function<BatchJob(const std::vector<Row>&)> job;
    /// After a job the list shows what the server holds, and not the codes as chosen.
    bool reloadsAfterJob = false;
};

/// The links of one user or of one terminal, each with its timezone code chosen in a combo cell. The choices collect
/// until Apply sends them as one batch job; Close drops those not sent.
template <class Row>
class CLinkTimezoneEditor final : public CLinkTimezoneEditorBase {
public:
    CLinkTimezoneEditor(const Context& context, LinkTimezoneSetup<Row> setup, QWidget* parent)
        : CLinkTimezoneEditorBase(context, setup.title, setup.caption, new ui::CReportList<Row>(WithCodeColumn(setup)),
                                  parent),
          m_setup(std::move(setup)) {
        List().SortColumn(0);
        connect(&Model(), &ui::CReportModel::CellEdited, this, [this](int row) { Pend(Model().At(row)); });
        Reload();
    }

    const std::vector<Row>& Pending() const { return m_pending; }

private:
    ui::CReportList<Row>& List() const { return static_cast<ui::CReportList<Row>&>(*m_list); }
    ui::CTableModel<Row>& Model() const { return List().Model(); }

    ui::TableLayout<Row> WithCodeColumn(const LinkTimezoneSetup<Row>& setup) {
        ui::TableLayout<Row> layout = setup.layout;
        const auto code = setup.code;
        layout.columns.push_back({.title = tr("User Timezone"),
                                  .width = 130,
                                  .text = [this, code](const Row& row) { return CodeText(row.*code); },
                                  .choices = [this] { return Choices(); },
                                  .choose =
                                      [this, code](Row& row, int place) {
                                          if (const auto chosen = CodeOfChoice(place)) row.*code = *chosen;
                                      }});
        return layout;
    }

    void Reload() {
        LoadTimezones();
        Model().Assign(m_setup.load().value_or(std::vector<Row>()));
    }

    /// A second choice for the same link replaces the first.
    void Pend(const Row& row) {
        std::erase_if(m_pending, [&](const Row& each) { return each.id == row.id; });
        m_pending.push_back(row);
        m_apply->setEnabled(true);
    }

    void Apply() override {
        m_apply->setEnabled(false);
        if (m_pending.empty()) return;
        CBatchJobDlg::Run(m_context, m_setup.job(std::exchange(m_pending, {})), this);
        if (m_setup.reloadsAfterJob) Reload();
    }

    LinkTimezoneSetup<Row> m_setup;
    std::vector<Row> m_pending;
};

}  // namespace gk::console
