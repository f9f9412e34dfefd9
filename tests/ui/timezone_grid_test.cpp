#include "ui/timezone_grid.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest/qtestmouse.h>

#include "testkit/gui/operator.h"

namespace gk::ui {
namespace {

using namespace testkit;

constexpr int kMonday = 1;

class TimezoneGrid : public testing::Test {
protected:
    TimezoneGrid() { ShowWindow(m_grid); }

    QPoint At(int hour) const { return m_grid.CellRect({kMonday, hour}).center(); }

    void Drag(int from, int to) {
        QTest::mousePress(&m_grid, Qt::LeftButton, {}, At(from));
        QTest::mouseMove(&m_grid, At(to));
        QTest::mouseRelease(&m_grid, Qt::LeftButton, {}, At(to));
    }

    QString Monday() const {
        QString states;
        for (int hour = 0; hour < CTimezoneGrid::kHours; ++hour) {
            states += QString::number(static_cast<int>(m_grid.GetState({kMonday, hour})));
        }
        return states;
    }

    QString TipAt(int hour) {
        QHelpEvent event(QEvent::ToolTip, At(hour), m_grid.mapToGlobal(At(hour)));
        QApplication::sendEvent(&m_grid, &event);
        return QToolTip::text();
    }

    CTimezoneGrid m_grid;
};

TEST_F(TimezoneGrid, PaintsEveryCellCrossedUnlessLocked) {
    Drag(7, 0);
    m_grid.PaintActions().at(2)->trigger();
    Drag(12, 12);
    Press(m_grid, Qt::Key_Right, Qt::ShiftModifier);
    Press(m_grid, Qt::Key_Right);
    Press(m_grid, Qt::Key_Right);
    Press(m_grid, Qt::Key_Space);
    QTest::mouseClick(&m_grid, Qt::RightButton, {}, At(20));
    EXPECT_EQ(Monday(), "000000001111221211111111");
    SaveScreenshot(m_grid, "timezone_grid");

    m_grid.SetLocked(true);
    Drag(0, 23);
    EXPECT_EQ(Monday(), "000000001111221211111111");
}

TEST_F(TimezoneGrid, TellsTheMinuteOfABoundaryOnly) {
    Drag(18, 23);
    m_grid.SetMinute({kMonday, 12}, 15);
    m_grid.SetMinute({kMonday, 17}, 30);
    EXPECT_EQ(TipAt(12), "");
    EXPECT_EQ(TipAt(17), "17:30");
}

}  // namespace
}  // namespace gk::ui
