// The window the program asks to become active: the window manager's activation of a clicked
// window, which comes before the toolkit delivers the click, is not undone for a request that the
// window already active made; the window the window manager chooses as the program hides its active
// window leaves the keyboard with the program's key window, and a window the user chooses (Alt+Tab,
// a taskbar) takes it even while a request of the program's goes unanswered.
#include "platform/appkit/views/view_hosting.h"
#include "platform/appkit/views/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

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

// A front window (the labels tree), the window it was opened from (the timeline) and another (a
// movie); a panel opened from the timeline is the active window at the start.
class WindowManagerActivation : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie->orderFront();
        timeline->orderFront();
        tree->orderFront();
        panel->makeKeyAndOrderFront();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), platform::hostWidgetOf(panel));
    }
    void TearDown() override
    {
        for (NSWindow* window : {panel, tree, timeline, movie})
            window->close();
        settle();
    }
    // The window manager keeps the keyboard from the window (focus stealing prevention): the
    // program's requests for it go unanswered.
    static void refuseActivation(NSWindow* window)
    {
        platform::hostWidgetOf(window)->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    }
    // The window manager gives the window the keyboard, without a press in the program.
    static void activateByWindowManager(NSWindow* window) { platform::hostWidgetOf(window)->activateWindow(); }
    static void expectActive(NSWindow* window)
    {
        EXPECT_EQ(NSWindow::keyWindow(), window);
        EXPECT_EQ(QApplication::activeWindow(), platform::hostWidgetOf(window));
    }

    NSWindow* movie = new NSWindow(NSMakeRect(600, 100, 300, 200), NSWindowStyleMaskTitled);
    NSWindow* timeline = new NSWindow(NSMakeRect(100, 100, 400, 200), NSWindowStyleMaskTitled);
    NSWindow* tree = new NSWindow(NSMakeRect(150, 350, 200, 200), NSWindowStyleMaskTitled);
    NSWindow* panel = new NSWindow(NSMakeRect(150, 150, 200, 100), NSWindowStyleMaskTitled);
};

// Closing hands the keys to the front window before the panel goes: the window manager answers
// that request first and then gives the keyboard to the window the panel came from.
TEST_F(WindowManagerActivation, ItsChoiceAfterAClosedPanelLeavesTheKeysWithTheFrontWindow)
{
    panel->close();
    activateByWindowManager(timeline);
    settle();
    expectActive(tree);
}

// Ordered out, the panel goes before the keys are handed on: the window manager's choice comes
// before its answer, here held back.
TEST_F(WindowManagerActivation, ItsChoiceBeforeTheAnswerLeavesTheKeysWithTheFrontWindow)
{
    refuseActivation(tree);
    panel->orderOut();
    activateByWindowManager(timeline);
    settle();
    EXPECT_EQ(NSWindow::keyWindow(), tree);
}

// A toolkit dialog lets go of its activation as it hides: its hide is known all the same.
TEST_F(WindowManagerActivation, ItsChoiceAfterAToolkitDialogLeavesTheKeysWithTheKeyWindow)
{
    QWidget dialog;
    dialog.setWindowTitle(QStringLiteral("Options"));
    dialog.show();
    dialog.activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), &dialog);

    refuseActivation(tree);
    tree->makeKeyWindow();
    dialog.hide();
    activateByWindowManager(timeline);
    settle();
    EXPECT_EQ(NSWindow::keyWindow(), tree);
}

// Alt+Tab or a taskbar: the window the user chose takes the keys, also while the window the
// program asked for has not had them, and also when it follows a hide whose choice came already.
TEST_F(WindowManagerActivation, TheUsersChoiceTakesTheKeysWhileARequestGoesUnanswered)
{
    panel->orderOut();
    settle();
    ASSERT_EQ(NSWindow::keyWindow(), tree);
    timeline->makeKeyWindow();
    settle();
    ASSERT_EQ(NSWindow::keyWindow(), timeline);

    refuseActivation(tree);
    tree->makeKeyWindow();
    settle();
    activateByWindowManager(movie);
    settle();
    expectActive(movie);
}

// A click in an inactive window that opens another: the clicked window's activation, come only
// after the program asked for the new one, leaves it the keys; a click that asks for none lets the
// clicked window have them.
TEST_F(WindowManagerActivation, AClickedWindowsLateActivationLeavesTheKeysWithTheWindowItOpened)
{
    timeline->makeKeyWindow();
    settle();
    ASSERT_EQ(NSWindow::keyWindow(), timeline);
    const auto pressIn = [](NSWindow* window) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 40), QPointF(20, 40), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(platform::hostWidgetOf(window), &press);
    };

    pressIn(movie);
    activateByWindowManager(movie);   // on its way as the program takes the click
    tree->makeKeyWindow();   // the click's answer
    settle();
    expectActive(tree);

    pressIn(movie);
    activateByWindowManager(movie);
    settle();
    expectActive(movie);
}

// A press of the user's after the hide: the window activated next is the user's choice.
TEST_F(WindowManagerActivation, AfterAPressTheNextActivationIsTheUsers)
{
    refuseActivation(tree);
    panel->orderOut();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(platform::hostWidgetOf(timeline), &press);
    activateByWindowManager(movie);
    settle();
    expectActive(movie);
}

}  // namespace
