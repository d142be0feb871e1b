// The window the program asks to become active: the window manager's activation of a clicked
// window, which comes before the toolkit delivers the click, is not undone for a request that the
// window already active made.
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(WindowActivation, AClickedWindowStaysActiveAfterTheActiveWindowAskedAgain)
{
    auto* palette = new NSWindow(NSMakeRect(500, 100, 100, 200), NSWindowStyleMaskTitled);
    auto* movie = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
    movie->orderFront();
    palette->makeKeyAndOrderFront();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), platform::hostWidgetOf(palette));

    palette->makeKeyWindow();   // a tool picked in the active palette
    platform::hostWidgetOf(movie)->activateWindow();   // the window manager's focus of the clicked movie
    settle();
    EXPECT_EQ(QApplication::activeWindow(), platform::hostWidgetOf(movie));
    EXPECT_EQ(NSWindow::keyWindow(), movie);

    movie->close();
    palette->close();
}

}  // namespace
