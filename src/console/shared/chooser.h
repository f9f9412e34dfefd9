#pragma once

#include <set>
#include <vector>

#include <QLabel>
#include <QPushButton>

#include "ui/report_list.h"

namespace gk::console {

/// Those of `rows` whose ID none of `others` has, in their order.
template <class Row>
std::vector<Row> Difference(std::vector<Row> rows, const std::vector<Row>& others) {
    std::set<decltype(Row::id)> ids;
    for (const Row& other : others) {
        ids.insert(other.id);
    }
    std::erase_if(rows, [&](const Row& row) { return ids.contains(row.id); });
    return rows;
}

/// The half of `CChooser` that does not depend on the type of the rows.
class CChooserBase : public QWidget {
    Q_OBJECT

public:
    /// In the candidates, A without Ctrl then adds the selected rows, and the digit keys do nothing.
    void AddOnLetterA() { m_addsOnLetterA = true; }

    /// Add and Delete both stay enabled, whichever list has the keyboard; each moves what its own list has selected. A
    /// list that gains the keyboard keeps its selection as it is, none included.
    void KeepBothButtons();

    /// The word before the number of chosen rows, "No." unless a window words it otherwise.
    void SetCountCaption(const QString& caption) { m_countCaption->setText(caption); }

protected:
    CChooserBase(const QString& caption, ui::CReportListCtrl* candidates, ui::CReportListCtrl* chosen);

    /// Moves the selected rows.
    virtual void Move(ui::CReportListCtrl& from, ui::CReportListCtrl& to) = 0;

    bool eventFilter(QObject* target, QEvent* event) override;

    ui::CReportListCtrl* m_listCandidates;
    ui::CReportListCtrl* m_listChosen;

private:
    void ShowCount();

    QPushButton* m_add;
    QPushButton* m_delete;
    QLabel* m_count;
    QLabel* m_countCaption;
    bool m_addsOnLetterA = false;
    bool m_keepsBothButtons = false;
};

/// Two lists of users or of terminals, the candidates above the chosen ones, and Add and Delete to move rows between
/// them. The button that is enabled is that of the list which had the keyboard last. It asks the server nothing.
template <class Row>
class CChooser final : public CChooserBase {
public:
    CChooser(const QString& caption, ui::TableLayout<Row> candidates, ui::TableLayout<Row> chosen)
        : CChooserBase(caption, new List(std::move(candidates)), new List(std::move(chosen))) {}

    /// Makes those of the rows that are not chosen the candidates.
    void Offer(std::vector<Row> rows) { ModelOf(*m_listCandidates).Assign(Difference(std::move(rows), Chosen())); }

    /// Makes these the chosen rows.
    void Choose(std::vector<Row> rows) { ModelOf(*m_listChosen).Assign(std::move(rows)); }

    /// In the order of the list, with their master marks.
    std::vector<Row> Chosen() const {
        const auto& rows = ModelOf(*m_listChosen).Rows();
        return {rows.begin(), rows.end()};
    }

    void Clear() {
        ModelOf(*m_listCandidates).Clear();
        ModelOf(*m_listChosen).Clear();
    }

private:
    using List = ui::CReportList<Row>;

    static ui::CTableModel<Row>& ModelOf(ui::CReportListCtrl& list) { return static_cast<List&>(list).Model(); }

    void Move(ui::CReportListCtrl& from, ui::CReportListCtrl& to) override {
        for (const int place : from.SelectedRows()) {
            Row row = ModelOf(from).At(place);
            if (std::exchange(row.master, false)) ModelOf(from).Replace(place, std::move(row));
        }
        static_cast<List&>(from).MoveSelectedItemsTo(static_cast<List&>(to));
    }
};

}  // namespace gk::console
