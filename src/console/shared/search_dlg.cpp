#include "console/shared/search_dlg.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include "console/shell/forms/fields.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kKeywordCharacters = 32;

}  // namespace

CSearchDlg::CSearchDlg(const Context& context, ViewId view, const QString& title, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_choices(SearchChoices(context, view)),
      m_type(new QComboBox),
      m_keyword(new QLineEdit) {
    setWindowTitle(title);
    setWindowIcon(QIcon::fromTheme("edit-find"));
    for (const SearchChoice& choice : m_choices) {
        m_type->addItem(choice.text, choice.type);
    }
    m_keyword->setMinimumWidth(fontMetrics().averageCharWidth() * kKeywordCharacters);
    LayOut(view);
    OnSelChangeType();

    connect(m_type, &QComboBox::currentIndexChanged, this, &CSearchDlg::OnSelChangeType);
    // Only a choice by mouse moves on: the arrow keys must be able to step through the types.
    connect(m_type->view(), &QAbstractItemView::pressed, m_keyword, qOverload<>(&QWidget::setFocus),
            Qt::QueuedConnection);
}

std::optional<SearchSettings> CSearchDlg::Ask(const SearchSettings& present) {
    m_type->setCurrentIndex(std::max(m_type->findData(present.type), 0));
    if (m_keyword->isEnabled()) {
        m_keyword->setText(present.keyword);
        ui::FocusAndSelect(*m_keyword);
    }
    if (m_result) {
        m_from->setDate(present.from);
        m_to->setDate(present.to);
        m_result->setCurrentIndex(static_cast<int>(present.result));
    }
    if (exec() != Accepted || LacksKeyword()) return std::nullopt;

    SearchSettings chosen{.type = Choice().type, .keyword = m_keyword->text()};
    if (m_result) {
        chosen.result = static_cast<ResultFilter>(m_result->currentIndex());
        chosen.from = m_from->date();
        chosen.to = m_to->date();
    }
    return chosen;
}

void CSearchDlg::accept() {
    if (LacksKeyword() || CheckSearchAllowed(m_context, Choice())) QDialog::accept();
}

void CSearchDlg::LayOut(ViewId view) {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (IsLog(view)) {
        auto* time = new QGroupBox(tr("Search time"));
        layout->addWidget(time);
        auto* days = new QHBoxLayout(time);
        days->addWidget(m_from = MakeDateEdit("from", m_context.edition), 1);
        days->addWidget(new QLabel("--"));
        days->addWidget(m_to = MakeDateEdit("to", m_context.edition), 1);
    }

    auto* key = new QGroupBox(IsLog(view) ? tr("Search key") : QString());
    layout->addWidget(key);
    auto* form = new QFormLayout(key);
    form->addRow(IsLog(view) ? tr("Type: ") : tr("Search type: "), m_type);
    if (view == ViewId::SystemLog) {
        // Its categories take no keyword, so the row would only ever be disabled.
        m_keyword->setParent(this);
        m_keyword->hide();
    } else {
        form->addRow(tr("Keyword: "), m_keyword);
    }
    if (IsLog(view)) {
        form->addRow(tr("Result: "), m_result = new QComboBox);
        m_result->addItems(ResultChoices(view));
    }
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
}

void CSearchDlg::OnSelChangeType() {
    m_keyword->clear();
    m_keyword->setEnabled(Choice().keywordLimit > 0);
    delete m_keyword->validator();
    m_keyword->setValidator(new ui::CTextFilter(Choice().characters, Choice().keywordLimit, m_keyword));
}

}  // namespace gk::console
