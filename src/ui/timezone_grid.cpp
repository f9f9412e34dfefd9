#include "ui/timezone_grid.h"

#include <algorithm>

#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace gk::ui {
namespace {

constexpr int kLabelGap = 7;
constexpr int kSwatchSide = 16;

struct AccessLook {
    const char* command;
    QColor cell;
    QColor preview;
};

/// In the order of `CellAccess`.
constexpr std::array<AccessLook, 3> kLooks = {{
    {QT_TRANSLATE_NOOP("gk::ui::CTimezoneGrid", "&Deny the access"), {242, 185, 202}, {228, 129, 164}},
    {QT_TRANSLATE_NOOP("gk::ui::CTimezoneGrid", "&Permit the access"), {227, 242, 208}, {201, 223, 149}},
    {QT_TRANSLATE_NOOP("gk::ui::CTimezoneGrid", "&Open the door"), {194, 219, 245}, {129, 196, 224}},
}};

const AccessLook& LookOf(CellAccess access) {
    return kLooks.at(static_cast<std::size_t>(access));
}

}  // namespace

CTimezoneGrid::CTimezoneGrid(QWidget* parent) : QWidget(parent), m_paintActions(new QActionGroup(this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    for (const CellAccess access : {CellAccess::Deny, CellAccess::Permit, CellAccess::OpenDoor}) {
        QPixmap swatch(kSwatchSide, kSwatchSide);
        swatch.fill(LookOf(access).cell);
        QAction* const action = m_paintActions->addAction(swatch, tr(LookOf(access).command));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, access] { SetPaintValue(access); });
    }
    SetPaintValue(m_paintValue);
}

void CTimezoneGrid::SetState(Cell cell, CellAccess access) {
    m_hours.at(cell.row).at(cell.hour).access = access;
    update();
}

void CTimezoneGrid::SetMinute(Cell cell, int minute) {
    m_hours.at(cell.row).at(cell.hour).minute = minute;
}

bool CTimezoneGrid::IsBoundary(Cell cell) const {
    return GetState(cell) != GetState({cell.row, (cell.hour + 1) % kHours});
}

void CTimezoneGrid::SetLocked(bool locked) {
    m_locked = locked;
    m_hovered.reset();
    setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    update();
}

void CTimezoneGrid::SetPaintValue(CellAccess access) {
    m_paintValue = access;
    PaintActions().at(static_cast<int>(access))->setChecked(true);
    update();
}

QList<QAction*> CTimezoneGrid::PaintActions() const {
    return m_paintActions->actions();
}

QRect CTimezoneGrid::CellRect(Cell cell) const {
    const QRect area = CellArea();
    const QSize size(area.width() / kHours, area.height() / kRows);
    return {area.topLeft() + QPoint(cell.hour * size.width(), cell.row * size.height()), size};
}

QSize CTimezoneGrid::minimumSizeHint() const {
    const QPoint corner = CellArea().topLeft();
    const QSize cell = fontMetrics().size(0, "00") + QSize(4, 4);
    return {corner.x() + kHours * cell.width(), corner.y() + kRows * cell.height()};
}

QSize CTimezoneGrid::sizeHint() const {
    return minimumSizeHint() * 1.2;
}

bool CTimezoneGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto& help = static_cast<QHelpEvent&>(*event);
    QToolTip::showText(help.globalPos(), ToolTipAt(help.pos()), this);
    return true;
}

void CTimezoneGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintLabels(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < kRows; ++row) {
        for (int hour = 0; hour < kHours; ++hour) {
            const Cell cell{row, hour};
            const QColor color = cell == m_hovered ? LookOf(m_paintValue).preview : LookOf(GetState(cell)).cell;
            const bool focused = hasFocus() && cell == m_cursor;
            painter.setPen(focused ? QPen(palette().highlight(), 2) : QPen(color.darker(135)));
            painter.setBrush(color);
            painter.drawRoundedRect(QRectF(CellRect(cell)).adjusted(1.5, 1.5, -0.5, -0.5), 2, 2);
        }
    }
}

void CTimezoneGrid::mousePressEvent(QMouseEvent* event) {
    m_lastDragPoint = event->pos();
    const std::optional<Cell> cell = CellAt(event->pos());
    if (cell && event->button() == Qt::LeftButton) Apply(*cell);
}

void CTimezoneGrid::mouseMoveEvent(QMouseEvent* event) {
    if (m_locked) return;
    const bool dragging = event->buttons().testFlag(Qt::LeftButton);
    m_hovered = dragging ? std::nullopt : CellAt(event->pos());
    update();
    if (!dragging) return;

    // A quick hand crosses several cells between two events.
    const QPoint way = event->pos() - m_lastDragPoint;
    const int steps = std::max(way.manhattanLength(), 1);
    for (int step = 1; step <= steps; ++step) {
        if (const std::optional<Cell> cell = CellAt(m_lastDragPoint + way * step / steps)) Apply(*cell);
    }
    m_lastDragPoint = event->pos();
}

void CTimezoneGrid::leaveEvent(QEvent*) {
    m_hovered.reset();
    update();
}

void CTimezoneGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left: m_cursor.hour = std::max(m_cursor.hour - 1, 0); break;
        case Qt::Key_Right: m_cursor.hour = std::min(m_cursor.hour + 1, kHours - 1); break;
        case Qt::Key_Up: m_cursor.row = std::max(m_cursor.row - 1, 0); break;
        case Qt::Key_Down: m_cursor.row = std::min(m_cursor.row + 1, kRows - 1); break;
        case Qt::Key_Space: break;
        default: return QWidget::keyPressEvent(event);
    }
    if (event->key() == Qt::Key_Space || event->modifiers().testFlag(Qt::ShiftModifier)) Apply(m_cursor);
    update();
}

void CTimezoneGrid::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const std::optional<Cell> cell = byMouse ? CellAt(event->pos()) : m_cursor;
    if (!cell) return event->ignore();
    // A menu asked for by the keyboard comes up at the cell that the keyboard is on.
    emit CellMenuRequested(*cell, byMouse ? event->globalPos() : mapToGlobal(CellRect(*cell).center()));
}

QString CTimezoneGrid::RowLabel(int row) {
    return QStringList{tr("HOL."), tr("MON."), tr("TUE."), tr("WED."), tr("THU."), tr("FRI."), tr("SAT."), tr("SUN.")}
        .at(row);
}

QRect CTimezoneGrid::CellArea() const {
    return rect().adjusted(fontMetrics().horizontalAdvance("WWW.") + kLabelGap, fontMetrics().height(), 0, 0);
}

std::optional<CTimezoneGrid::Cell> CTimezoneGrid::CellAt(const QPoint& point) const {
    const QRect first = CellRect({});
    if (!first.united(CellRect({kRows - 1, kHours - 1})).contains(point)) return std::nullopt;
    return Cell{(point.y() - first.top()) / first.height(), (point.x() - first.left()) / first.width()};
}

QString CTimezoneGrid::ToolTipAt(const QPoint& point) const {
    const std::optional<Cell> cell = CellAt(point);
    if (!cell || Minute(*cell) == 0 || !IsBoundary(*cell)) return {};
    return QString::asprintf("%02d:%02d", cell->hour, Minute(*cell));
}

void CTimezoneGrid::PaintLabels(QPainter& painter) const {
    for (int hour = 0; hour < kHours; ++hour) {
        const QRect cell = CellRect({0, hour});
        painter.drawText(QRect(cell.left(), 0, cell.width(), cell.top()), Qt::AlignCenter, QString::number(hour));
    }
    for (int row = 0; row < kRows; ++row) {
        const QRect cell = CellRect({row, 0});
        painter.drawText(QRect(0, cell.top(), cell.left() - kLabelGap, cell.height()),
                         Qt::AlignRight | Qt::AlignVCenter, RowLabel(row));
    }
}

void CTimezoneGrid::Apply(Cell cell) {
    if (m_locked) return;
    m_cursor = cell;
    m_hovered.reset();
    update();
    if (GetState(cell) == m_paintValue) return;
    SetState(cell, m_paintValue);
    emit Painted();
}

}  // namespace gk::ui
