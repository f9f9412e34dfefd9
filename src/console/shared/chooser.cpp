#include "console/shared/chooser.h"

#include <QBoxLayout>
#include <QKeyEvent>

#include "ui/forms.h"

namespace gk::console {

CChooserBase::CChooserBase(const QString& caption, ui::CReportListCtrl* candidates, ui::CReportListCtrl* chosen)
    : m_listCandidates(candidates),
      m_listChosen(chosen),
      m_add(new QPushButton(QIcon::fromTheme("go-down"), tr("&Add"))),
      m_delete(new QPushButton(QIcon::fromTheme("go-up"), tr("&Delete"))),
      m_count(new QLabel),
      m_countCaption(new QLabel(tr("No."))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(new QLabel(caption));
    layout->addWidget(candidates, 1);
    auto* middle = new QHBoxLayout;
    layout->addLayout(middle);
    middle->addWidget(m_add);
    middle->addWidget(m_delete);
    middle->addStretch();
    m_countCaption->setBuddy(m_count);
    middle->addWidget(m_countCaption);
    middle->addWidget(m_count);
    layout->addWidget(chosen, 1);

    candidates->setObjectName("candidates");
    chosen->setObjectName("chosen");
    const auto setUp = [this](ui::CReportListCtrl* from, QPushButton* button, ui::CReportListCtrl* to) {
        from->SortColumn(0);
        from->installEventFilter(this);
        ui::PressOnlyWhenFocused(*button);
        connect(button, &QPushButton::clicked, this, [this, from, to] { Move(*from, *to); });
    };
    setUp(candidates, m_add, chosen);
    setUp(chosen, m_delete, candidates);
    m_delete->setEnabled(false);

    ShowCount();
    connect(chosen->model(), &QAbstractItemModel::rowsInserted, this, &CChooserBase::ShowCount);
    connect(chosen->model(), &QAbstractItemModel::rowsRemoved, this, &CChooserBase::ShowCount);
    connect(chosen->model(), &QAbstractItemModel::modelReset, this, &CChooserBase::ShowCount);
}

void CChooserBase::KeepBothButtons() {
    m_keepsBothButtons = true;
    m_add->setEnabled(true);
    m_delete->setEnabled(true);
}

bool CChooserBase::eventFilter(QObject* target, QEvent* event) {
    if (m_addsOnLetterA && target == m_listCandidates && event->type() == QEvent::KeyPress) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        const bool plain = (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && press.key() == Qt::Key_A) {
            Move(*m_listCandidates, *m_listChosen);
            return true;
        }
        if (plain && press.key() >= Qt::Key_0 && press.key() <= Qt::Key_9) return true;
    }
    if (event->type() == QEvent::FocusIn && !m_keepsBothButtons) {
        auto& list = *static_cast<ui::CReportListCtrl*>(target);
        m_add->setEnabled(&list == m_listCandidates);
        m_delete->setEnabled(&list == m_listChosen);
        if (!list.currentIndex().isValid() && list.model()->rowCount() > 0) list.SelectRange(0);
    }
    return QWidget::eventFilter(target, event);
}

void CChooserBase::ShowCount() {
    m_count->setNum(m_listChosen->model()->rowCount());
}

}  // namespace gk::console
