#include "console/shared/membership_page.h"

#include <QBoxLayout>

#include "ui/forms.h"

namespace gk::console {

CMembershipPageBase::CMembershipPageBase(const Context& context, const PageTexts& texts, ui::CReportListCtrl* list)
    : CPropPage(texts.title, texts.description),
      m_context(context),
      m_list(list),
      m_change(new QPushButton(texts.changeText)),
      m_count(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    auto* listCaption = new QLabel(texts.caption);
    listCaption->setBuddy(list);
    layout->addWidget(listCaption);
    layout->addWidget(list, 1);
    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    auto* countCaption = new QLabel(texts.countCaption);
    countCaption->setBuddy(m_count);
    bottom->addWidget(countCaption);
    bottom->addWidget(m_count);
    bottom->addStretch();
    bottom->addWidget(m_change);
    ui::PressOnlyWhenFocused(*m_change);
    ShowCount();

    connect(m_change, &QPushButton::clicked, this, &CMembershipPageBase::Change);
    // A ticked master box, say.
    connect(static_cast<ui::CReportModel*>(list->model()), &ui::CReportModel::CellEdited, this,
            &CMembershipPageBase::Changed);
}

void CMembershipPageBase::ShowCount() {
    m_count->setNum(m_list->model()->rowCount());
}

void CMembershipPageBase::ShowRefusal() {
    m_refused = true;
    m_list->setEnabled(false);
    m_change->hide();
}

}  // namespace gk::console
