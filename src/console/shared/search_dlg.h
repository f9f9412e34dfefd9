#pragma once

#include <optional>
#include <vector>

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>

#include "console/shell/context.h"
#include "console/shell/frame/search_settings.h"
#include "console/shell/frame/view_id.h"

namespace gk::console {

/// Edits the search of a view: its type and keyword and, for a log, the days and the result.
class CSearchDlg : public QDialog {
    Q_OBJECT

public:
    /// Shows the dialog with the present settings. Nothing when the operator cancels, or leaves a keyword out.
    std::optional<SearchSettings> Ask(const SearchSettings& present);

    void accept() override;

protected:
    CSearchDlg(const Context& context, ViewId view, const QString& title, QWidget* parent);

private:
    void LayOut(ViewId view);
    void OnSelChangeType();
    const SearchChoice& Choice() const { return m_choices.at(m_type->currentIndex()); }
    bool LacksKeyword() const { return Choice().keywordLimit > 0 && m_keyword->text().isEmpty(); }

    const Context& m_context;
    std::vector<SearchChoice> m_choices;
    QComboBox* m_type;
    QLineEdit* m_keyword;
    // Only for a log.
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_result = nullptr;
};

}  // namespace gk::console
