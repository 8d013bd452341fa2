// The widget of a window found from the window, as the application-wide event filters find it.

#include "panels/WindowWidget.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowWidgetTest, FindsTheTopLevelWidgetOfItsWindowAndNothingElse)
{
    QWidget first;
    QWidget second;
    auto* child = new QWidget(&first);
    first.show();
    second.show();
    EXPECT_EQ(WindowWidget::of(first.windowHandle()), &first);
    EXPECT_EQ(WindowWidget::of(second.windowHandle()), &second);
    EXPECT_EQ(child->windowHandle(), nullptr);

    // A window of no widget, and a widget's window not made yet, which asking does not make.
    QWindow bare;
    bare.create();
    EXPECT_EQ(WindowWidget::of(&bare), nullptr);
    QWindow unmade;
    EXPECT_EQ(WindowWidget::of(&unmade), nullptr);
    EXPECT_EQ(unmade.handle(), nullptr);
    EXPECT_EQ(WindowWidget::of(nullptr), nullptr);
}
