#include "ui/report_list_ctrl.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QScrollBar>

#include "ui/report_delegate.h"

namespace gk::ui {
namespace {

constexpr int kRowPadding = 8;
constexpr int kIconSide = 18;
constexpr int kNarrowestCombo = 10;
constexpr int kPreferredRows = 8;

/// Column widths are given for a font whose digits are this wide, and grow with a larger one.
constexpr int kNominalDigitWidth = 7;

/// The column in which a digit key looks for the next match.
constexpr int kDigitColumn = 0;

}  // namespace

CReportListCtrl::CReportListCtrl(CReportModel* model, QWidget* parent) : QTableView(parent), m_model(model) {
    if (!model->parent()) model->setParent(this);
    setModel(model);
    setItemDelegate(new CReportDelegate(this));
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setIconSize({kIconSide, kIconSide});
    setHorizontalScrollMode(ScrollPerPixel);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), kIconSide - 2) + kRowPadding);

    QHeaderView& header = *horizontalHeader();
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header.setHighlightSections(false);
    header.setSectionsClickable(false);
    const int digitWidth = std::max(fontMetrics().horizontalAdvance('0'), kNominalDigitWidth);
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width = model->headerData(column, Qt::Horizontal, CReportModel::kWidthRole).toInt();
        setColumnWidth(column, std::max(width * digitWidth / kNominalDigitWidth, header.sectionSizeHint(column)));
    }
    m_preferredWidth = header.length();
    header.setStretchLastSection(true);

    connect(this, &QTableView::clicked, this, &CReportListCtrl::OpenCombo);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& cell) { emit RowOpened(cell.row()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CReportListCtrl::SelectionChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &CReportListCtrl::SelectionChanged);
}

void CReportListCtrl::SortColumn(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_model->columnCount()) return;
    QHeaderView& header = *horizontalHeader();
    header.setSectionsClickable(true);
    header.setSortIndicator(column, order);
    if (isSortingEnabled()) return;

    setSortingEnabled(true);
    for (int each = 0; each + 1 < header.count(); ++each) {
        // Room for the arrow, which the list's preferred width makes too.
        const int width = std::max(columnWidth(each), header.sectionSizeHint(each));
        m_preferredWidth += width - columnWidth(each);
        setColumnWidth(each, width);
    }
}

std::vector<int> CReportListCtrl::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows.push_back(row);
        }
    }
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QVariantList CReportListCtrl::SelectedIds() const {
    QVariantList ids;
    for (const int row : SelectedRows()) {
        ids.append(m_model->index(row, 0).data(CReportModel::kIdRole));
    }
    return ids;
}

void CReportListCtrl::SelectRange(int first, int count) {
    if (count <= 0) return;
    const QModelIndex last = m_model->index(first + count - 1, 0);
    selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(m_model->index(first, 0), last),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(last);
}

bool CReportListCtrl::SelectId(const QVariant& id) {
    const int row = m_model->FindRow(id);
    if (row < 0) {
        selectionModel()->clear();
    } else {
        SelectRange(row);
    }
    return row >= 0;
}

void CReportListCtrl::SelectNextMatch(int value, int column) {
    const QString prefix = QString::number(value);
    const int count = m_model->rowCount();
    for (int step = 1; step <= count; ++step) {
        const int row = (currentIndex().row() + step) % count;
        if (m_model->index(row, column).data().toString().startsWith(prefix)) return SelectRange(row);
    }
}

void CReportListCtrl::RemoveSelectedRows() {
    std::vector<int> rows = SelectedRows();
    selectionModel()->clear();
    // From the end, and each run of neighbours at once.
    while (!rows.empty()) {
        const int last = rows.back();
        int first = last + 1;
        for (; !rows.empty() && rows.back() == first - 1; rows.pop_back()) {
            --first;
        }
        m_model->removeRows(first, last - first + 1);
    }
}

QSize CReportListCtrl::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {m_preferredWidth + verticalScrollBar()->sizeHint().width() + frame,
            horizontalHeader()->sizeHint().height() + kPreferredRows * verticalHeader()->defaultSectionSize() + frame};
}

void CReportListCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    const QModelIndex checkBox = FirstCellWith(Qt::ItemIsUserCheckable);
    if (plain && key >= Qt::Key_0 && key <= Qt::Key_9) {
        SelectNextMatch(key - Qt::Key_0, kDigitColumn);
    } else if (plain && key == Qt::Key_Space && checkBox.isValid()) {
        const bool checked = checkBox.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        m_model->setData(checkBox, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    } else if (key == Qt::Key_F2) {
        OpenCombo(FirstCellWith(Qt::ItemIsEditable));
    } else if (plain && (key == Qt::Key_Home || key == Qt::Key_End) && m_model->rowCount() > 0) {
        SelectRange(key == Qt::Key_Home ? 0 : m_model->rowCount() - 1);
    } else {
        QTableView::keyPressEvent(event);
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // The current row opens only while it is selected, which Ctrl+Space can undo; the screens open what is.
        const bool chosen = selectionModel()->isRowSelected(currentIndex().row());
        if (!enter || state() == EditingState || !chosen) return;
        // An Enter that opened the row is used up: going on to the dialog, it would press the default button too,
        // once whatever the row opened has closed. Where no row opens, Enter is the dialog's.
        if (!isSignalConnected(QMetaMethod::fromSignal(&CReportListCtrl::RowOpened))) return;
        event->accept();
        emit RowOpened(currentIndex().row());
    }
}

void CReportListCtrl::mousePressEvent(QMouseEvent* event) {
    // A click beside an open combo only means to close it.
    if (!indexAt(event->pos()).isValid() && FirstCellWith(Qt::ItemIsEditable).isValid()) return;
    QTableView::mousePressEvent(event);
}

QModelIndex CReportListCtrl::FirstCellWith(Qt::ItemFlag flag) const {
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex cell = currentIndex().siblingAtColumn(column);
        if (cell.flags().testFlag(flag)) return cell;
    }
    return {};
}

void CReportListCtrl::OpenCombo(const QModelIndex& cell) {
    if (!cell.flags().testFlag(Qt::ItemIsEditable) || columnWidth(cell.column()) < kNarrowestCombo) return;
    scrollTo(cell);
    edit(cell);
}

}  // namespace gk::ui
