#include "monitor/node_list_ctrl.h"

#include <utility>

#include <QKeyEvent>

#include "protocol/node_flags.h"

namespace gk::monitor {
namespace {

constexpr QSize kLargeIcon{40, 40};
constexpr QSize kLargeCell{72, 72};
constexpr QSize kSmallIcon{20, 20};
constexpr QSize kSmallCell{72, 28};

/// A terminal that is only out of step still serves its door.
bool IsWorking(const NodeRow& row) {
    return ui::IsOnLine(row.state) && ui::ConditionOf(row.state) != ui::NodeCondition::WrongFirmware;
}

bool IsDoorOpen(const NodeRow& row) {
    return (row.state.flags & kNodeFlagDoorOpen) != 0;
}

QIcon StatusIcon(const NodeRow& row) {
    if (!IsWorking(row)) return ui::TerminalIcon(0, ui::ConditionOf(row.state));
    const QString door = IsDoorOpen(row) ? "door-open" : "door-closed";
    return (row.state.flags & kNodeFlagsOutOfStep) != 0 ? ui::OwnIcon(door, ui::Mark::Warning) : ui::OwnIcon(door);
}

QString StatusText(const NodeRow& row) {
    return ui::GetNodeStatusText(row.state, ui::Product::Monitor);
}

}  // namespace

CNodeListCtrl::CNodeListCtrl(Kind kind, QWidget* parent)
    : QStackedWidget(parent), m_kind(kind), m_details(new ui::CReportList(Layout(kind))), m_icons(new QListView) {
    m_details->setSelectionMode(QAbstractItemView::SingleSelection);
    m_details->Model().sort(0, Qt::AscendingOrder);
    m_icons->setModel(m_details->model());
    m_icons->setSelectionModel(m_details->selectionModel());
    m_icons->setSelectionBehavior(QAbstractItemView::SelectRows);
    addWidget(m_details);
    addWidget(m_icons);

    // Not on `activated`, which some styles give for a single click.
    connect(m_details, &ui::CReportListCtrl::RowOpened, this, &CNodeListCtrl::Open);
    connect(m_icons, &QListView::doubleClicked, this, [this](const QModelIndex& cell) { Open(cell.row()); });
    m_icons->installEventFilter(this);
}

bool CNodeListCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_icons && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_icons->currentIndex().isValid()) {
            Open(m_icons->currentIndex().row());
            return true;
        }
    }
    return QStackedWidget::eventFilter(watched, event);
}

void CNodeListCtrl::Open(int row) {
    emit NodeOpened(m_details->Model().At(row).id);
}

void CNodeListCtrl::Assign(std::vector<NodeRow> rows) {
    std::erase_if(rows, [this](const NodeRow& row) { return !Belongs(row); });
    m_details->Model().Assign(std::move(rows));
}

void CNodeListCtrl::Update(const NodeRow& row) {
    if (Belongs(row)) {
        m_details->Model().Put(row);
    } else {
        m_details->Model().Remove(row.id);
    }
}

void CNodeListCtrl::SetViewStyle(ViewStyle style) {
    if (style == ViewStyle::Details) return setCurrentWidget(m_details);
    const bool large = style == ViewStyle::LargeIcons;
    m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    m_icons->setIconSize(large ? kLargeIcon : kSmallIcon);
    m_icons->setGridSize(large ? kLargeCell : kSmallCell);
    m_icons->setFlow(QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setMovement(QListView::Static);
    m_icons->setResizeMode(QListView::Adjust);
    setCurrentWidget(m_icons);
}

ui::TableLayout<NodeRow> CNodeListCtrl::Layout(Kind kind) {
    ui::TableLayout<NodeRow> layout{
        .id = &NodeRow::id,
        .columns = {{.title = tr("Node ID"), .width = 80, .number = &NodeRow::id, .icon = StatusIcon},
                    {.title = tr("Node Status"), .width = kind == Kind::Normal ? 120 : 150, .text = StatusText}},
    };
    if (kind == Kind::Normal) {
        const auto door = [](const NodeRow& row) { return IsDoorOpen(row) ? tr("Open") : tr("Close"); };
        layout.columns.push_back({.title = tr("Open status.."), .width = 120, .text = door});
    }
    return layout;
}

bool CNodeListCtrl::Belongs(const NodeRow& row) const {
    return row.state.status != NodeStatus::None && IsWorking(row) == (m_kind == Kind::Normal);
}

}  // namespace gk::monitor
