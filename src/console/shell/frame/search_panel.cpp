#include "console/shell/frame/search_panel.h"

#include <algorithm>

#include <QShortcut>

#include "console/shell/forms/fields.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "ui/forms.h"

namespace gk::console {

CSearchPanel::CSearchPanel(const Context& context)
    : m_context(context),
      m_counts(new QFormLayout),
      m_totalCaption(ui::MakePlainLabel()),
      m_total(ui::MakePlainLabel()),
      m_listed(ui::MakePlainLabel()),
      m_description(ui::MakePlainLabel()),
      m_timeGroup(new QGroupBox(tr("Search time"))),
      m_from(MakeDateEdit("from", context.edition)),
      m_to(MakeDateEdit("to", context.edition)),
      m_keyGroup(new QGroupBox(tr("Search key"))),
      m_keys(new QFormLayout(m_keyGroup)),
      m_type(new QComboBox),
      m_keyword(new QLineEdit),
      m_result(new QComboBox),
      m_search(new QPushButton(QIcon::fromTheme("edit-find"), tr("Search"))) {
    LayOut();
    SetupForView();

    connect(m_type, &QComboBox::currentIndexChanged, this, &CSearchPanel::OnTypeChanged);
    // From the list that has dropped down, not by the arrow keys, which would lose the keyboard at every step.
    connect(
        m_type->view(), &QAbstractItemView::pressed, m_keyword, [this] { m_keyword->setFocus(); },
        Qt::QueuedConnection);
    connect(m_search, &QPushButton::clicked, this, &CSearchPanel::OnSearch);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        new QShortcut(key, this, m_search, &QPushButton::click, Qt::WidgetWithChildrenShortcut);
    }
    connect(&context.session, &CServerSession::LoginChanged, this, &CSearchPanel::SetupForView);
    connect(&context.views, &CViews::CurrentChanged, this, &CSearchPanel::SetupForView);
    connect(&context.views, &CViews::BusyChanged, this, &CSearchPanel::SetupForView);
    // Queued, because a view corrects its total after it has changed its rows.
    connect(&context.views, &CViews::ListChanged, this, &CSearchPanel::UpdateCounts, Qt::QueuedConnection);
}

SearchSettings CSearchPanel::Shown() const {
    return {.type = m_type->currentData().toInt(),
            .keyword = m_keyword->text(),
            .result = static_cast<ResultFilter>(std::max(m_result->currentIndex(), 0)),
            .from = m_from->date(),
            .to = m_to->date()};
}

void CSearchPanel::LayOut() {
    m_counts->addRow(m_totalCaption, m_total);
    m_counts->addRow(tr("No. of users listed"), m_listed);
    m_description->setWordWrap(true);

    auto* days = new QHBoxLayout(m_timeGroup);
    days->addWidget(m_from, 1);
    days->addWidget(new QLabel("-"));
    days->addWidget(m_to, 1);

    m_keys->addRow(tr("Type: "), m_type);
    m_keys->addRow(tr("Keyword: "), m_keyword);
    m_keys->addRow(tr("Result: "), m_result);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_counts);
    layout->addWidget(m_description);
    layout->addWidget(m_timeGroup);
    layout->addWidget(m_keyGroup);
    layout->addWidget(m_search, 0, Qt::AlignRight);
    layout->addStretch();
}

void CSearchPanel::SetupForView() {
    const ViewId id = m_context.views.CurrentId();
    const ViewSpec& spec = SpecOf(id);
    m_choices = SearchChoices(m_context, id);

    m_totalCaption->setText(spec.countCaption);
    m_counts->setRowVisible(m_total, !spec.countCaption.isEmpty());
    m_counts->setRowVisible(m_listed, id == ViewId::Users);
    m_description->setText(spec.description);
    m_description->setVisible(!spec.description.isEmpty());
    m_timeGroup->setVisible(IsLog(id));
    m_keyGroup->setVisible(!m_choices.empty());
    m_keys->setRowVisible(m_keyword, std::ranges::any_of(m_choices, &SearchChoice::keywordLimit));
    m_keys->setRowVisible(m_result, IsLog(id));
    m_search->setVisible(!m_choices.empty());
    m_search->setEnabled(m_context.session.IsLoggedIn() && !m_context.views.IsAnyBusy());

    m_type->clear();
    for (const SearchChoice& choice : m_choices) {
        m_type->addItem(choice.text, choice.type);
    }
    m_result->clear();
    m_result->addItems(ResultChoices(id));
    if (const CView* const view = m_context.views.Current()) ShowSettings(view->CurrentSearch());
    UpdateCounts();
}

void CSearchPanel::ShowSettings(const SearchSettings& settings) {
    m_type->setCurrentIndex(std::max(m_type->findData(settings.type), 0));
    if (m_keyword->isEnabled()) m_keyword->setText(settings.keyword);
    m_result->setCurrentIndex(static_cast<int>(settings.result));
    m_from->setDate(settings.from);
    m_to->setDate(settings.to);
}

void CSearchPanel::UpdateCounts() {
    const CView* const view = m_context.views.Current();
    if (!view) return;
    m_total->setNum(view->TotalCount());
    m_listed->setNum(view->ListedCount());
}

void CSearchPanel::OnTypeChanged() {
    m_keyword->clear();
    if (m_type->currentIndex() < 0) return;
    const SearchChoice& choice = m_choices.at(m_type->currentIndex());
    m_keyword->setEnabled(choice.keywordLimit > 0);
    delete m_keyword->validator();
    m_keyword->setValidator(new ui::CTextFilter(choice.characters, choice.keywordLimit, m_keyword));
}

void CSearchPanel::OnSearch() {
    if (m_choices.empty()) return;
    const SearchChoice choice = m_choices.at(m_type->currentIndex());
    if (choice.needsKeyword && m_keyword->text().isEmpty()) return;
    if (!CheckSearchAllowed(m_context, choice)) return;

    m_context.views.Current()->Search(Shown());
    (m_keyword->isEnabled() ? static_cast<QWidget*>(m_keyword) : m_type)->setFocus();
}

}  // namespace gk::console
