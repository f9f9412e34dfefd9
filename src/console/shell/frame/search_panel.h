#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "console/shell/frame/search_settings.h"

namespace gk::console {

/// Shows how many records the view on show has, and the settings of its search. Those live in the view: the panel takes
/// them when the view comes on show or has loaded, and hands them back when Search is pressed.
class CSearchPanel final : public QWidget {
    Q_OBJECT

public:
    explicit CSearchPanel(const Context& context);

    /// What the controls say.
    SearchSettings Shown() const;

private:
    void LayOut();
    void SetupForView();
    void ShowSettings(const SearchSettings& settings);
    void UpdateCounts();
    void OnTypeChanged();
    void OnSearch();

    const Context& m_context;
    std::vector<SearchChoice> m_choices;

    QFormLayout* m_counts;
    QLabel* m_totalCaption;
    QLabel* m_total;
    QLabel* m_listed;
    QLabel* m_description;
    QGroupBox* m_timeGroup;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QGroupBox* m_keyGroup;
    QFormLayout* m_keys;
    QComboBox* m_type;
    QLineEdit* m_keyword;
    QComboBox* m_result;
    QPushButton* m_search;
};

}  // namespace gk::console
