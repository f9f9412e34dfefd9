#include "ui/info_pane_bar.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>

#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"

namespace gk::ui {
namespace {

using namespace testkit;

TEST(InfoPaneBar, KeepsItsMinimumAndGoesWithItsLastPane) {
    QMainWindow window;
    auto* centre = new QListWidget;
    window.setCentralWidget(centre);
    auto* tree = new QListWidget;
    auto* search = new QListWidget;
    CInfoPaneBar bar(window, Qt::LeftDockWidgetArea, {"Tree", tree}, {"Search", search});
    window.resize(800, 600);
    ShowWindow(window);

    bar.Resize(20, 10, 500);
    RunPending();
    EXPECT_GE(tree->width(), 100);
    EXPECT_GE(tree->height(), 100);

    const auto closeButton = [](QWidget& content) -> QAbstractButton& {
        return Find<QAbstractButton>(*content.parentWidget(), "qt_dockwidget_closebutton");
    };
    const int treeHeight = tree->height();
    closeButton(*search).click();
    ASSERT_TRUE(RunUntil([&] { return tree->height() > treeHeight; }));
    EXPECT_FALSE(search->isVisible());
    EXPECT_FALSE(bar.ToggleAction(1)->isChecked());

    closeButton(*tree).click();
    ASSERT_TRUE(RunUntil([&] { return centre->width() == window.width(); }));
    bar.ToggleAction(1)->trigger();
    EXPECT_TRUE(RunUntil([&] { return search->isVisible() && centre->width() < window.width(); }));
}

}  // namespace
}  // namespace gk::ui
