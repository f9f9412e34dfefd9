#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QVBoxLayout>

#include "console/shared/chooser.h"
#include "ui/wizard_sheet.h"

namespace gk::console {

/// The rows that the choosers of one wizard share: what one of them has chosen, no other offers.
template <class Row>
class CCandidatePool {
public:
    /// `load` reports its own failure and then gives nothing. It is called when rows are first needed, and again each
    /// time that they are needed after a failure.
    explicit CCandidatePool(std::function<std::optional<std::vector<Row>>()> load) : m_load(std::move(load)) {}

    void Join(CChooser<Row>& chooser) { m_choosers.push_back(&chooser); }

    void OfferIn(CChooser<Row>& chooser) {
        if (!m_rows) m_rows = m_load();
        std::vector<Row> free = m_rows.value_or(std::vector<Row>());
        for (const CChooser<Row>* each : m_choosers) {
            free = Difference(std::move(free), each->Chosen());
        }
        chooser.Offer(std::move(free));
    }

    /// Forgets the rows and every choice.
    void Reset() {
        m_rows.reset();
        for (CChooser<Row>* each : m_choosers) {
            each->Clear();
        }
    }

private:
    std::function<std::optional<std::vector<Row>>()> m_load;
    std::optional<std::vector<Row>> m_rows;
    std::vector<CChooser<Row>*> m_choosers;
};

/// A wizard page that is one chooser.
template <class Row>
class CChooserPage : public ui::CWizardPage {
public:
    std::vector<Row> Chosen() const { return m_chooser->Chosen(); }

protected:
    /// Adopts the chooser. The pool must be there whenever the page comes on show.
    CChooserPage(const QString& title, const QString& description, CChooser<Row>* chooser, CCandidatePool<Row>& pool)
        : CWizardPage(title, description), m_chooser(chooser), m_pool(pool) {
        (new QVBoxLayout(this))->addWidget(chooser);
        pool.Join(*chooser);
    }

    void OnSetActive() override { m_pool.OfferIn(*m_chooser); }

private:
    CChooser<Row>* m_chooser;
    CCandidatePool<Row>& m_pool;
};

}  // namespace gk::console
