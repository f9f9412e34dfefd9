#pragma once

#include <QStyledItemDelegate>

namespace gk::ui {

/// Paints the cells of a `CReportListCtrl` and edits its combo cells in place.
class CReportDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& cell) const override;
    void setEditorData(QWidget* editor, const QModelIndex& cell) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& cell) const override;

    /// A cell too narrow for its text shows the whole text when pointed at.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& cell) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& cell) const override;
};

}  // namespace gk::ui
