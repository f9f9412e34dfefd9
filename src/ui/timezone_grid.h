#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QWidget>

class QActionGroup;

namespace gk::ui {

/// What a timezone allows in one hour.
enum class CellAccess { Deny = 0, Permit = 1, OpenDoor = 2 };

/// The hours of a timezone: a row for holidays and one for each day from Monday to Sunday. The operator paints cells by
/// clicking and dragging, or with the arrow keys and Space; Shift paints along.
class CTimezoneGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRows = 8;
    static constexpr int kHours = 24;

    struct Cell {
        int row = 0;
        int hour = 0;

        bool operator==(const Cell&) const = default;
    };

    explicit CTimezoneGrid(QWidget* parent = nullptr);

    /// Every cell starts as `Permit`.
    CellAccess GetState(Cell cell) const { return m_hours.at(cell.row).at(cell.hour).access; }
    void SetState(Cell cell, CellAccess access);

    /// The minute at which a cell gives way to a different next hour. Its tool tip tells one that is not 0.
    int Minute(Cell cell) const { return m_hours.at(cell.row).at(cell.hour).minute; }
    void SetMinute(Cell cell, int minute);

    /// Whether the next hour is different. The last hour is compared with the first of its own row.
    bool IsBoundary(Cell cell) const;

    /// A locked grid only shows.
    void SetLocked(bool locked);

    void SetPaintValue(CellAccess access);

    /// The three commands that choose the paint value, each with its colour: for a menu, or as a legend.
    QList<QAction*> PaintActions() const;

    QRect CellRect(Cell cell) const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

signals:
    /// The operator has changed a cell.
    void Painted();

    /// By the right button or the menu key. The cell stays as it is.
    void CellMenuRequested(gk::ui::CTimezoneGrid::Cell cell, const QPoint& screenPosition);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Hour {
        CellAccess access = CellAccess::Permit;
        int minute = 0;
    };

    static QString RowLabel(int row);
    QRect CellArea() const;
    std::optional<Cell> CellAt(const QPoint& point) const;
    QString ToolTipAt(const QPoint& point) const;
    void PaintLabels(QPainter& painter) const;
    void Apply(Cell cell);

    std::array<std::array<Hour, kHours>, kRows> m_hours;
    QActionGroup* m_paintActions;
    CellAccess m_paintValue = CellAccess::Deny;
    bool m_locked = false;
    std::optional<Cell> m_hovered;
    Cell m_cursor;
    QPoint m_lastDragPoint;
};

}  // namespace gk::ui
