#include "ui/report_delegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

#include "ui/report_model.h"

namespace gk::ui {
namespace {

/// The choice that reads like the cell, else the first that begins like it; -1 for an empty cell.
int ChoiceOf(const QComboBox& combo, const QModelIndex& cell) {
    const QString text = cell.data().toString();
    const int exact = combo.findText(text);
    return exact >= 0 || text.isEmpty() ? exact : combo.findText(text, Qt::MatchStartsWith);
}

}  // namespace

QWidget* CReportDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& cell) const {
    auto* combo = new QComboBox(parent);
    combo->addItems(cell.data(CReportModel::kChoicesRole).toStringList());
    // Qt makes this function const although an editor must end its edit through the delegate's signals.
    auto* self = const_cast<CReportDelegate*>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] {
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible()) combo->showPopup();
    });
    return combo;
}

void CReportDelegate::setEditorData(QWidget* editor, const QModelIndex& cell) const {
    auto& combo = static_cast<QComboBox&>(*editor);
    combo.setCurrentIndex(ChoiceOf(combo, cell));
}

void CReportDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& cell) const {
    const int choice = static_cast<QComboBox&>(*editor).currentIndex();
    if (choice >= 0) model->setData(cell, choice, Qt::EditRole);
}

bool CReportDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& cell) {
    if (event->type() != QEvent::ToolTip || cell.data(Qt::ToolTipRole).isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, cell);
    }
    if (sizeHint(option, cell).width() <= option.rect.width()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), cell.data().toString(), view->viewport(), option.rect);
    return true;
}

void CReportDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& cell) const {
    QStyledItemDelegate::initStyleOption(option, cell);
    // The row is what is selected, so no cell of it stands out.
    if (option->state & QStyle::State_Selected) option->state &= ~QStyle::State_HasFocus;
}

}  // namespace gk::ui
